/*
 * Keeps the current level and applies its fog and ambient light to OpenGL. scriptInit gives Lua
 * the addresses of the level's own members, so a script's write to the fog shows at the next
 * update or perFrame that reads it. perFrame sets the clear colour itself and so does not depend
 * on update having run. The destructor frees the element lists and the camera.
 */
#include "services_level.hpp"

#include "gl.hpp"

#include "BoxObject.hpp"
#include "SphereObject.hpp"
#include "circle.hpp"
#include "curve.hpp"
#include "disk.hpp"
#include "instance.hpp"
#include "line2d.hpp"
#include "point.hpp"
#include "script.hpp"

Level* level = nullptr;
Array<Level*> loadedLevels;
bool currentlyLoading = false;

bool Fog::update() {
    glClearColor(color.x, color.y, color.z, 1);
    // Fixed-function fog ignores the fourth value; an ARB program can read it as
    // state.fog.color.w, 1 with fog on and 0 with it off.
    const GLfloat fogColor[] = {color.x, color.y, color.z, on ? 1.0f : 0.0f};
    glFogfv(GL_FOG_COLOR, fogColor);
    if (on) {
        glEnable(GL_FOG);
        glFogi(GL_FOG_MODE, GL_LINEAR);
        glHint(GL_FOG_HINT, GL_NICEST);
    } else {
        glDisable(GL_FOG);
    }
    glFogf(GL_FOG_START, near);
    glFogf(GL_FOG_END, far);
    return true;
}

Level::Level() : camera(new Camera) {}

namespace {

template <class Element>
void deleteAll(Array<Element*>& elements) {
    for (Element* e : elements) delete e;
    elements.clear();
}

}  // namespace

Level::~Level() {
    // Only the lists that own their elements are emptied here; the mesh lists, the water pointer
    // and the name maps do not own theirs.
    deleteAll(lines);
    deleteAll(lines2d);
    deleteAll(points);
    deleteAll(curves);
    deleteAll(spheres);
    deleteAll(disks);
    deleteAll(circles);
    deleteAll(boxes);
    deleteAll(instances);
    delete camera;
}

// The camera fields are bound to the Camera that the pointer names now, so a level given another
// Camera needs its fields bound again.
bool Level::scriptInit(bool objTablesExist) {
    Script* host = script();
    host->add(String("levelManager"));

    LuaType* levelTable = host->add(String("level"));
    host->add(String("name"), &name, levelTable);

    // With objTablesExist true, luaObj keeps the value it had, which is null on a new level.
    if (!objTablesExist) {
        luaObj = host->add(String("obj"));
        host->add(String("mat"));
    }

    LuaType* fogTable = host->add(String("fog"));
    host->add(String("on"), &fog.on, fogTable);
    host->add(String("near"), &fog.near, fogTable);
    host->add(String("far"), &fog.far, fogTable);
    LuaType* fogColor = host->add(String("color"), fogTable);
    host->add(String("r"), &fog.color.x, fogColor);
    host->add(String("g"), &fog.color.y, fogColor);
    host->add(String("b"), &fog.color.z, fogColor);

    LuaType* cameraTable = host->add(String("camera"));
    host->add(String("fov"), &camera->fov, cameraTable);
    LuaType* clip = host->add(String("clip"), cameraTable);
    host->add(String("near"), &camera->near, clip);
    host->add(String("far"), &camera->far, clip);
    LuaType* cameraPos = host->add(String("pos"), cameraTable);
    host->add(String("x"), &camera->pos.x, cameraPos);
    host->add(String("y"), &camera->pos.y, cameraPos);
    host->add(String("z"), &camera->pos.z, cameraPos);
    LuaType* cameraRot = host->add(String("rot"), cameraTable);
    host->add(String("x"), &camera->rot.x, cameraRot);
    host->add(String("y"), &camera->rot.y, cameraRot);
    host->add(String("z"), &camera->rot.z, cameraRot);
    return true;
}

void Level::update() {
    fog.update();
    const GLfloat light[] = {ambient.x, ambient.y, ambient.z, 1};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, light);
}

void Level::perFrame() {
    glClearColor(fog.color.x, fog.color.y, fog.color.z, 1);
    // Only colour is cleared; the depth buffer keeps its contents.
    glClear(GL_COLOR_BUFFER_BIT);
}

int reloadLevel() { return 1; }
