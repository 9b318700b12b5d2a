#pragma once

// How a mesh looks apart from its geometry: the material GPU programs loaded
// at start-up, the level's lights and the mesh's lightmap, and the material's
// colours, textures, stencil rule, programs and parameters. The immediate
// path calls both state functions for every mesh it draws or records, so
// their state is applied at once or recorded into the mesh's display list.

#include "HelperLibString.hpp"
#include "textureUnits.hpp"

class Conf;
class Material;
class Matrix4d4d;
class Object;

// Indices of the material programs in the GPU-program manager; -1 when not loaded.
extern int displaceFragmentShader, displaceVertexShader;
extern int specularFragmentShader, specularVertexShader;
extern int displaceSpecularFragmentShader, displaceSpecularVertexShader;
extern int displaceSpecularBumpFragmentShader, displaceSpecularBumpVertexShader;
extern int mixer_1_f, mixer_1_v, mixer_2_f, mixer_2_v, mixer_3_f, mixer_3_v;
extern int envelopeVertexShader;

// The last material application left programs or textures bound: the next
// one resets texture units and programs first.
extern bool shadReset;
// The one-time reset of reflection-map state is still due.
extern bool envReset;

// GL_MAX_LIGHTS, read at start-up.
extern int maxLights;

// The engine settings, or their defaults before any exist (the level store
// refreshes the static list from tests and tools without them).
const Conf& drawSettings();

// Loads the material programs when assembly fragment programs exist; true.
bool drawInit();
// The lightmap on texture unit 1 and the level's first eight lights as GL
// lights, placed by the current modelview matrix unless place is false: a
// mesh's own display list leaves its lights' places to the pass that plays
// it (placeLights), since it is played under the mesh's transform.
void updateLights(Object* mesh, bool place = true);
// Keeps the current modelview matrix as the view the scene pass places the
// level's lights by.
void keepLightView();
// The level's first eight lights placed by the kept view, whatever the
// modelview matrix is now (a mesh's, an instance's, a parent's transform).
void placeLights();
// The GL lights may no longer stand where the kept view places them (a pass
// begins after others, or a mesh's state put the sun on light 0): the next
// placeLights places them again.
void forgetLightPlaces();
// Whether the mesh's material state puts the sun on light 0 (the specular
// programs light by it), which then no longer stands where placeLights put it.
bool materialSetsSun(const Object* mesh);
// The mesh's material state; transform false while recording a display list.
void updateMaterial(Object* mesh, bool transform);

// The mesh's material, or null (index -1 or none such in the current level).
Material* meshMaterial(const Object* mesh);
// The material program predicates; a null material satisfies none.
bool materialMixer(const Material* material);
bool materialDisplaceSpecular(const Material* material);
bool materialDisplace(const Material* material);
bool materialSpecular(const Material* material);
// One of the three program cases holds or the mesh has skin envelopes: its
// programs place its vertices, so it gets no transform of its own.
bool meshProgrammed(const Object* mesh);
// Whether the material's slot holds a texture.
bool slotSet(const Material* material, int slot);

// The vertex, then the fragment program of mixer 3, 2 or 1 by the filled layer and mask pairs.
void bindMixerPrograms(const Material* material);
// The displace-specular pair, with the bump map or without (then alpha testing above 0.1).
void bindDisplaceSpecularPrograms(const Material* material);

// The object matrix T·Rz·Ry·Rx·S and its rotation Rz·Ry·Rx.
Matrix4d4d objectMatrix(const Object* mesh);
Matrix4d4d objectRotation(const Object* mesh);
// Vertex-program local parameters 0-3 the object matrix's rows, 4-6 its rotation's.
void uploadObjectMatrices(const Object* mesh);

// The digest the engine's own copy of a checked program has (made by the
// build from shaders/); empty, for no test, for the others.
const char* expectedDigest(const String& path);
// The GL name of the current level's texture at that index, or of the mesh's
// lightmap; 0 when the index names none.
unsigned int textureName(int index);
unsigned int lightmapName(const Object* mesh);
// GL light 0 as the directional sun of the engine settings, placed by the
// current modelview matrix; lighting on.
void sunLight();
// A unit off for the fixed stages with a white 1 x 1 texture bound for the
// programs, which sample a unit whether its texturing is on or not.
void unitOffWhite(int unit);
