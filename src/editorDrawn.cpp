#include "editorDrawn.hpp"

// The lists outlive every static destructor, so their elements stay reachable
// to the end of the process: the editor never lets them go.
Array<Line3d*>& editorLines = *new Array<Line3d*>;
Array<TextPanel*>& editorTextpanels = *new Array<TextPanel*>;
Array<Panel*>& editorPanels = *new Array<Panel*>;
Array<Line2d*>& editorLines2d = *new Array<Line2d*>;
Array<Polygon2d*>& editorPolygons2d = *new Array<Polygon2d*>;
