#pragma once

// The material editor: the side window "material" (ctrl-m, one object
// selected) that edits the selected mesh's material: five kind buttons, the
// texture slots of the material's kind as titles and thumbnails (a click on
// one opens the file-open list of the level's folder), and the level's
// materials, a click on which gives the mesh that material. Unlike the other
// side windows it redraws its buttons and slots only when it opens or a
// change asks for it (dirty).

#include "Containers.hpp"
#include "HelperLibString.hpp"
#include "ObjectAddress.hpp"

class Material;

extern ObjectAddress materialFade;
extern bool materialVisible;
extern Array<String> shaderOptions;            // the kind names
extern Array<ObjectAddress> soPanel;           // the kind buttons
extern Map<String, Array<String>> subOptions;  // per kind, its slot titles
extern Map<String, Array<String>> subOptType;  // per kind, each slot's type ("Bitmap")
extern Map<String, Array<ObjectAddress>> optTitle;
extern Map<String, Array<ObjectAddress>> optBitmaps;
extern Array<ObjectAddress> matList;  // one line per material of the level
extern int applyMaterial;             // the material the file callback adds to
extern String applyType;              // the slot title the file callback adds to
extern bool dirty;                    // the window's next step reads the material again

// The material's kind name ("Environment Map" for shader word 2,
// "Multitexturing" for 1, "Water" when the level's water is the selected
// object, else "Standard") and the GL names its slots' thumbnails show (-1
// for an empty slot).
void getShader(Material* material, String* kind, Array<int>* textures);

// The thumbnails that show a texture about to be deleted show none; a shown
// window reads its material again at its next step.
void materialLetGoOfTexture(unsigned int name);

// The file-open list's callback: "apply " + path on the console, the file
// added to slot applyType of material applyMaterial, the displacement and
// specular bits set as the filled slots ask, and a refresh.
void openCallback(String path);
