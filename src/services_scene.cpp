#include "services_scene.hpp"

#include "script.hpp"

bool MaterialControl::scriptInit() {
    script()->add(String("material"));
    return true;
}
