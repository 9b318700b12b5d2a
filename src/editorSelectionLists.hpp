#pragma once

// The editor's selection, which the edits and their undo steps read below the
// editor itself. Entry i of the three sub-object lists holds the indices of
// entry i of selectedObjects (an edge is its first vertex's index).

#include "Containers.hpp"

class Light;
class NullObject;
class Object;

extern Array<Object*> selectedObjects;
extern Array<Light*> selectedLights;
extern Array<NullObject*> selectedNulls;
extern Array<Array<int>> selectedPolygons;
extern Array<Array<int>> selectedEdges;
extern Array<Array<int>> selectedVertices;
