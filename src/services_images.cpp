/*
 * Resets the texture level only after a change, and registers a Lua table.
 */
#include "services_images.hpp"

#include "conf.hpp"
#include "script.hpp"

void updateTextureLevel() {
    if (conf->textureLevelChanged()) conf->resetTextureLevel();
}

bool imageToolsScriptInit() {
    script()->add(String("imageTools"));
    return true;
}
