#pragma once

// Which meshes lie under a window point, found without reading pixels back:
// each candidate's world box is projected with the current OpenGL matrices and
// viewport, and the candidates whose projected rectangle holds the point come
// back nearest first. The renderer's picking pass fills it every time it runs.

#include "Containers.hpp"
#include "Types.hpp"

class Object;

class GlPickerMatrix {
public:
    Array<Object*> objects;  // the candidates in the order added; not owned
    Array<int> ids;          // the caller's id of each candidate
    // The pick point in window pixels. y is compared with the projected y
    // range negated, so a point in the overlay's coordinates (y from 0 at the
    // top edge down to minus the height) is given as it is.
    int pickX = 0;
    int pickY = 0;

    // Empties the candidates; the pick point stays.
    void clear();
    void add(int id, Object* object);
    // The ids of the candidates under the pick point, nearest first.
    Array<int> pick();
};

// The one picking list of the run.
extern GlPickerMatrix pickerMatrix;

// Whether point lies in the rectangle, edges included.
bool pointInRectangleR(FloatVector2d point, float minX, float maxX, float minY, float maxY);
