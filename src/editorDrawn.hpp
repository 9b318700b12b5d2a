#pragma once

// The editor's own elements, made by Editor::add and never deleted: the scene
// pass draws its 3D lines beside the level's, the overlay its panels, text
// panels, 2D lines and polygons over the level's.

#include "Containers.hpp"

class Line2d;
class Line3d;
class Panel;
class Polygon2d;
class TextPanel;

extern Array<Line3d*>& editorLines;
extern Array<TextPanel*>& editorTextpanels;
extern Array<Panel*>& editorPanels;
extern Array<Line2d*>& editorLines2d;
extern Array<Polygon2d*>& editorPolygons2d;
