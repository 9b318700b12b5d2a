#pragma once

// The editor's button bars: 0 left (tools and windows), 1 right (creation,
// lightmaps, delete), 2 top (files, clipboard, undo, quit), 3 bottom (view,
// selection and cameras). Entry n of a bar's three arrays is its n-th button's
// border, face and icon panel; the left bar's gap entry holds null handles.

#include "editor.hpp"
#include "editorCreate.hpp"

struct BarArrays {
    Array<ObjectAddress>* borders;
    Array<ObjectAddress>* faces;
    Array<ObjectAddress>* icons;
};
BarArrays barArrays(int bar);
// "editorButton" and the bar's letter (L, R, T, B): a border panel's name is
// this and its label.
String barPrefix(int bar);
// By a border panel's name: the button's hover text, and the main view's tool
// that tints it (null for a button that is no tool, or a name not in the table).
const char* buttonHoverText(int bar, const String& borderName);
const char* buttonTool(int bar, const String& borderName);
// The bar's buttons in table order (init calls it after the bar's background).
void addBarButtons(int bar);

// The buttons' actions.
void setNavigate();
void setObjects();
void setEdges();
void setPolys();
void setVertices();
void setTranslate();
void setRotate();
void setScale();
void showProperties();
void showMaterialEditor();
void showUVEditor();
void showScriptEditor();
void showExplorer();
void setScript();  // toggles the script banner; no button calls it
void remakeLightmapsButtonAction();
void deleteAction();
void openAction();
void saveAction();
void buildAction();
void buildFinal();  // the release build, Yes of the build question
void copyAction();
void pasteAction();
void cutAction();
void undoAction();
void redoAction();
void quitAction();
void frameSelectedAction();
void frameAllAction();
void hideSelectedAction();
void selectAllAction();
void localAction();
void globalAction();
void snapAction();
void normalsAction();
void wireframeAction();
void soloAction();
void expertAction();
void freeCameraAction();
void freeOrthographicCameraAction();
void topCameraAction();
void frontCameraAction();
void rightCameraAction();
