/*
 * Registers the Lua table water and answers the renderer's calls: both initialisers succeed at
 * once and the six passes return without changing OpenGL state.
 */
#include "services_renderer.hpp"

#include "gl.hpp"

#include "BoxObject.hpp"
#include "DrawMisc.hpp"
#include "SphereObject.hpp"
#include "camera.hpp"
#include "disk.hpp"
#include "draw.hpp"
#include "drawTransform.hpp"
#include "editor.hpp"
#include "element_script.hpp"
#include "instance.hpp"
#include "level.hpp"
#include "line.hpp"
#include "objects.hpp"
#include "point.hpp"
#include "script.hpp"
#include "shader.hpp"

bool waterScriptInit() {
    script()->add(String("water"));
    return true;
}

// This and the next initialiser make no OpenGL call, so neither needs a context.
bool waterInit() { return true; }
bool reflectiveObjectsInit() { return true; }

void drawReflect() {}
void drawReflectiveObjectsReflect() {}
void drawReflectiveObjectsBest() {}
void drawReflectiveObjectsBad() {}
void drawWaterBest() {}
void drawWaterBad() {}
