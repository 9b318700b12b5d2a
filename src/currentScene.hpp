#pragma once

// The parts of the current level that the scene's elements reach while they
// step and draw: its camera, its meshes by name, its scene graph and its
// colliding meshes. The level store answers (level.cpp); each is none while no
// level is current.

#include "Containers.hpp"
#include "HelperLibString.hpp"

class Camera;
class Object;
class SceneGraph;

Camera* currentCamera();
Object* currentMesh(const String& name);
SceneGraph* currentSceneGraph();
const Array<Object*>* currentCollideObjects();
