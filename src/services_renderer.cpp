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

// The renderer's element kinds publish their name only.
int Level::luaUpload(Particle* particle) { return publishName(luaObj, particle->name); }
int Level::luaUpload(Hair* hair) { return publishName(luaObj, hair->name); }
