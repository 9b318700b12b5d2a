#pragma once

// The level editor's one state object and the editor-wide globals: the
// selection, the handles of the editor's own screen elements and the five
// lists of elements the editor makes for itself (drawn and picked by the
// renderer after the level's own). The editor runs inside the engine's frame:
// the shell calls init once at start-up (shown or not), show in editor mode,
// and preCamera and postCamera around each level camera's step.
//
// Overlay positions are window pixels: x from 0 at the left edge, y from 0 at
// the top edge and negative below it; z is the drawing order.

#include <unordered_set>

#include "Containers.hpp"
#include "EditorUndo.hpp"
#include "HelperLibString.hpp"
#include "ObjectAddress.hpp"
#include "Types.hpp"
#include "editorDrawn.hpp"
#include "editorSelectionLists.hpp"
#include "projectDatabase.hpp"

class Object;
class Light;
class NullObject;
class Line3d;
class Line2d;
class Panel;
class Polygon2d;
class TextPanel;
class SceneGraphNode;
struct GLUquadric;

class Camera;

// The editor is the project database's one holder (projectDatabase.hpp).
class Editor : public ProjectDatabase {
public:
    int smallFont = -1;  // the editor's monospaced fonts, loaded on first need
    int largeFont = -1;
    bool visible = false;  // Lua editor.visible
    String pendingGui;     // a window asked for from code, taken up by the tool machine
    float rotateSnapAccumulator = 0;
    Array<Object*> soloObjects;
    Array<Light*> soloLights;
    Map<Object*, bool> soloObjectVisibility;
    Map<Light*, bool> soloLightVisibility;
    GLUquadric* quadric = nullptr;  // gizmo and marker spheres and cylinders; made once, never released
    FloatVector3d freeCameraRotation;
    FloatVector3d freeCameraPosition;
    float freeCameraFov = 0;
    float orthoZoom = 60.0f;
    Array<ObjectAddress> gridLines;  // the 82 reference grid lines
    String activeGui = "main";       // the window that owns the input
    Map<String, String> activeTools;
    Map<String, String> previousTools;
    bool sticky = false;
    String stickyText;
    String cameraMode = "free";
    bool hidingFrame = false;
    bool expertMode = false;
    FloatVector3d orbitCenter;
    float orbitDistance = 10.0f;
    EditorUndo undoHistory;
    bool marqueeActive = false;
    String mainScriptName;
    String mainScriptText;
    bool scriptBannerVisible = false;

    // Makes the editor visible.
    void show();
    bool isVisible();
    // The button bars show: the editor is shown and not in expert mode.
    bool barsShown() const { return visible && !expertMode; }
    // Registers the Lua table editor: the field visible and the functions
    // select, deselectAll and add (editor_script.cpp); always true.
    bool scriptInit();
    // Start-up, once per run: the side windows, the texture library of the
    // icons, the grid, the bar backgrounds and the chrome elements, all
    // hidden. Always true.
    bool init();
    // Around the level camera's per-frame step: while the editor is shown the
    // camera is frozen (the editor moves it itself) and gets its own flag back
    // afterwards. Hidden, neither touches the camera.
    void preCamera();
    void postCamera();
    // Empties the six selection lists; the objects are not touched.
    void clearSelection();
    // The same but for the selected nulls, which stay (the explorer selects
    // them).
    void deselectMeshesAndLights();
    // The editor's frame, run after each visible level's 3D pass with its
    // camera still loaded, shown or hidden (editorDraw.cpp): the back-quote
    // key's show and hide, the chrome, input, windows, the cursor, the bars,
    // picking and the 3D overlay.
    void draw();
    // After every level, once a frame: gives the game's cursor its colour and
    // visibility back.
    void drawStatus();
    // Opens the projects dialog (editorProjects.cpp).
    void showProjects();
    // Saves the current level to its own file, textures referenced by path,
    // and reports in the feed (editorSave.cpp); true when it was saved.
    bool saveLevel();
    // The current level's lightmap-size file in the working folder
    // (editorLightmapSizes.cpp): save writes the whole table lmSizes, replacing
    // the file, and reports nothing; load reads the file into the table, keeping
    // the other entries, unless it was the file last read (a missing file is
    // tried again on the next call).
    void saveLightmapSizes();
    void loadLightmapSizes();

    // The tool and window state machine (editorStateMachine.cpp). Exactly one
    // GUI has the input: "main" (the 3D view) or a side window ("uv",
    // "properties", "material", "new", "explorer", "script"); each GUI has
    // one active tool. Tool keys (v, c, x, s, space, u, e, t) and window keys
    // (ctrl + u, r, e, d, m, n) are spring-loaded: held longer than 0.4 s on
    // the "sticky" timer, they act only until released.
    //
    // Whether the tool is the GUI's active one and the GUI has the input.
    bool toolActive(String tool, String gui);
    // The one-frame shortcut test: the GUI has the input, the console is
    // hidden, ctrl is held exactly as asked and the key was typed this frame
    // (a letter in either case: shift is not looked at).
    bool activateEvent(String key, bool ctrl, String gui);
    // One tool's switch, called every frame for each tool a GUI offers: true
    // on the frame its key made it active, or on the frame a held key's
    // release sprang back to it.
    bool activateTool(String tool, String gui);
    // The "sticky" timer reads more than 0.4 s.
    bool unstick();
    void startStickyTimer();
    bool wasSticky();
    String previousTool(String gui);
    // Makes the tool the GUI's active one, nothing else.
    void forceActive(String tool, String gui);
    // The main view's tool chosen by its button (EditorTools.cpp): as a tap
    // of its key, the tool's help text and the sub-object lists it does not
    // work on dropped (all of them for select-objects, which keeps the
    // selected objects; none when asked, as a creation keeps its new object
    // selected), and no earlier tool for a key's release to spring back to.
    // Translate chosen while the UV window has the input is the window's.
    void chooseTool(String tool, bool keepSelection = false);
    // Polled by a window every frame after deactivateGui said no: true on the
    // frame the window opens (its key with ctrl, or a forceGui request), the
    // selection allowing.
    bool activateGui(String window);
    // With true, asks for the window to open on its next poll; "main" asks
    // the window that has the input to close.
    void forceGui(String window, bool request);
    // A window's button: the window that has the input closes, any other
    // opens.
    void toggleGui(String window);
    // Polled by a window every frame: true when it must close (its key again,
    // a held key's release, the main view asked for, the one object a window
    // edits no longer the only one selected, or the frame the editor is
    // hidden).
    bool deactivateGui(String window);

    // One button at the end of a bar (0 left, 1 right, 2 top, 3 bottom): its
    // border, face and icon panels, hidden; the face and the icon run the
    // action on a click. An empty label makes a gap in the left bar (and
    // nothing in the others). editorButtons.cpp.
    void addButton(String label, void (*action)(), String icon, int bar);
    // The bars on a shown frame: layout from the window size, hover colours
    // and the tooltip, the active tool's tint, the press capture
    // (editorButtonDownHack). editorBars.cpp.
    void updateButtonBars();

    // The input handler of the 3D view, once per shown frame and on the
    // hiding frame (EditorTools.cpp): drags, tool switches, key commands,
    // navigation and the marquee.
    void tools();
    // The marquee rectangle of the select-objects tool (editorMarquee.cpp):
    // drawn from a right press to the pointer; its release selects what lies
    // inside.
    void updateMarquee();
    // The lightmap rebuild of the selection asked for (renderLMMode) by the
    // b key and the "Rebuild Lightmap" button; with no mesh selected the feed
    // says "Can't build lightmap, no object selected" at once
    // (editorLightmapRebuild.cpp).
    void requestLightmapRebuild();
    // The pending rebuild of every selected mesh at its size in lmSizes;
    // clears the request.
    void rebuildSelectedLightmaps();
    // The side windows' frames, each window's step of the side-window pattern
    // (stepSideWindow) and its work while shown: the scene explorer
    // (EditorExplorer.cpp), the properties window (EditorProperties.cpp) and
    // the new-object menu (EditorNewObject.cpp).
    void drawExplorer();
    void drawProperties();
    void drawNew();

    // Framing (editorFraming.cpp): the current camera moves straight back
    // along its own viewing direction, its rotation kept, so that it looks at
    // the mean of the framed points from the length of their box's diagonal;
    // orbitCenter and orbitDistance follow. centerAll frames the visible
    // per-frame meshes (pivot and box) and every light; centerSelected the
    // selected triangles, edges or vertices of each selected object (else the
    // whole object) and the selected lights. Nothing to frame leaves the
    // camera as it is.
    void centerAll();
    void centerSelected();

    // The views of the level's current camera (editorCamera.cpp), titled in
    // viewTitle. The four orthographic views save the camera's fov, position
    // and rotation when they leave "free"; freeCamera puts them back and does
    // nothing in "free". "top", "front" and "right" are orthoZoom wide and
    // centred, looking down from (0, 10, 0), along -z from (0, 0, 20) and
    // along -x from (20, 0, 0); "freeortho" keeps the pose.
    void freeCamera();
    void freeOrthographicCamera();
    void topCamera();
    void frontCamera();
    void rightCamera();
    // Places the camera on its orbit: orbitDistance back from orbitCenter
    // along its view direction (not in "top").
    void updateCamera();
    // The camera's pose, field of view and projection kept when back-quote
    // hides the editor, and put back on the current level's camera when the
    // editor shows again (by the key or a script): while it is hidden the
    // game moves the camera (its gravity drops it).
    void keepViewWhileHidden();
    void bringViewBack();
    // The view a level opens with (editorOpenLevel.cpp): the orbit about the
    // origin at openingDistance, the camera turned by openingRotation. The
    // second gives where the camera then stands.
    static const float openingDistance;
    static const DoubleVector3d openingRotation;
    static DoubleVector3d openingPosition();
    // A mouse motion in pixels (y up) in world units of the top view; (0, 0)
    // in any other view.
    FloatVector2d remapScreenWorld(float dx, float dy);
    // The navigate tool's frame: orbit (right button), pan (left), wheel zoom
    // of the top view, drag zoom (middle).
    void navigateCamera();
    // Run before each level camera's step: the plain frame's eyes take the
    // camera's pitch while the editor is shown (its views look along the
    // whole direction of the camera), straight ahead again once hidden.
    void lookAlongCameraPitch(const Camera& camera);

    // Picking by the select-objects tool (editorPicking.cpp): on the frame of
    // a left press, the mesh or light under the pointer joins the selection
    // by the shift and ctrl rules of selectPicked.
    void doEditorPickingObjects();
    // Picking by the select-polygons, select-edges and select-vertices tools
    // (editorSubPicking.cpp), every frame the left button is held: the
    // nearest front-facing triangle of the selected meshes (hidden ones too);
    // per visible selected mesh its edge under the pointer nearest the eye;
    // every vertex of the visible selected meshes near the line. A plain
    // press empties the list on its first frame when something is picked,
    // shift adds, ctrl neither adds nor removes; an added edge or vertex
    // brings the mesh's others at the same positions (addAllEdges,
    // addAllVertices).
    void doEditorPickingPolygons();
    void doEditorPickingEdges();
    void doEditorPickingVertices();
    void addAllEdges(int object, int edge);
    void addAllVertices(int object, int vertex);
    // The translate, scale and rotate tools' mouse drags of the main view
    // (editorDrag.cpp), the first step of tools(); a drag records one undo
    // step per mesh or light it changed on the button's release.
    void dragSelection();

    // The 3D overlay of a shown frame (editorOverlay.cpp), in this order:
    // each selected mesh's wireframe (its colour telling the sub-object
    // work), its vertex points in vertex work and the active tool's
    // manipulator on it and on the selected lights; the tripod; the selected
    // triangles under a red stipple; the markers of every light (with the
    // range or cone of the selected ones) and of every loaded sound.
    void drawSelection();
    void drawSelectedPolygons();
    void drawSceneMarkers();
    // The manipulators (editorManipulators.cpp): three parts along x, z and
    // y at a world point, sized by its distance from the camera and drawn
    // over the scene; the held button brightens its part (left x, right z,
    // middle y). Moving arrows (10 units in the top view), arrows ending in
    // cubes, rings; and the tripod of the world axes at orbitCenter, shifted
    // to the lower-left corner of the view, clear of the bars.
    void drawArrowTranslate(FloatVector3d position);
    void drawArrowScale(FloatVector3d position);
    void drawArrowRotate(FloatVector3d position);
    void drawArrowCamera();

    // Geometry edits of the selected objects (editorMeshEdit.cpp,
    // editorBridge.cpp); each records one undo step when it changed a mesh.
    // Negates the normals and reverses the winding of the selected triangles;
    // marks every selected object for rebuild.
    void invertNormals();
    // Extrudes the selected triangles: walls from their nudged edges down to
    // the neighbours' edges left behind.
    void duplicatePolygon();
    // Joins pairs of loops of the selected triangles' outlines with tubes.
    void bridgePolygons();
    // Extrudes each selected edge into two triangles and selects the new
    // edges; warns "Edge Duplicated".
    void duplicateEdges();
    // Deletes the selected triangles, or, with none selected, removes the
    // selected meshes, lights and nulls from the level (kept whole for the
    // undo step, editorKept).
    void deleteSelection();
    // Marks every selected object for rebuild.
    void rebuildSelection();
    // Sub-object drags of entry objectIndex of the selection
    // (editorSubObjects.cpp), each marking that object for rebuild: adds
    // (x, y, z) in the object's local space to its selected vertices (one
    // listed twice moves twice), to its selected edges' or triangles' corners
    // and the vertices at the same positions (each once); scalePolygons
    // multiplies the latter by (x, y, z) about the object's origin. An index
    // past the selection changes nothing.
    void moveVertices(int objectIndex, float x, float y, float z);
    void moveEdges(int objectIndex, float x, float y, float z);
    void movePolygons(int objectIndex, float x, float y, float z);
    void scalePolygons(int objectIndex, float x, float y, float z);

    // The selection commands, solo mode and quitting (editorSelection.cpp,
    // editorSolo.cpp, editorQuit.cpp).
    // By the main view's tool: every triangle, vertex or edge of the selected
    // objects; with another tool every mesh and light of the level.
    void selectAll();
    // Toggles the visibility of the selected meshes and deselects them; one
    // undo step.
    void hideSelection();
    // Begins solo mode with the selection (only it shown, "Solo Mode" label),
    // or ends it, every mesh and light getting its earlier flag back.
    void toggleSolo();
    // Whether solo mode is on; its end, every mesh and light it hid getting
    // its earlier flag back.
    bool soloing() const;
    void endSolo();
    // A mesh or light about to be deleted leaves the solo lists and loses its
    // saved flag; with the last soloed one gone, solo mode ends.
    void forgetSoloState(const void* element);
    // The same for every one of the elements, in one pass over the solo lists.
    void forgetSoloStates(const std::unordered_set<const void*>& elements);
    // An element about to be deleted leaves the selection (with its
    // sub-object entries) and the solo state; the current level's windows
    // read nothing else of it (editor.cpp).
    void letGo(const void* element);
    // The question whether to save the open level before the process ends,
    // or, with none open, the end at once (editorQuit.hpp).
    void quit();

    // The element factory: a new element of the kind named by a case-sensitive
    // word, named, appended to its list below. "line"/"Line" a 3D line (type
    // 12), "textpanel"/"TextPanel" a text panel (8), "panel"/"Panel" an image
    // panel (7), "line2d"/"Line2d" a 2D line (13), "polygon2d"/"Polygon2d" a
    // polygon (26). Any other word makes nothing: type 0, null pointer.
    // Elements belong to no level and live until the process ends.
    static ObjectAddress add(String name, String kind);
    // The 82 grid lines: x lines editorGridX0..40 from (i, 0, -20) along z,
    // then z lines editorGridZ0..40 from (-20, 0, j) along x, i and j from -20
    // to 20; the origin lines white, the others 0.25 grey; all hidden.
    void initGrid();

    // The message feed, the confirmation box and the file-open list
    // (EditorAlerts.cpp).
    void initAlerts();
    // "Editor Error: " or "Editor Warning: " + message to the console, and the
    // message queued for the fading line in the bottom-right corner.
    void editorError(String message);
    void editorWarning(String message);
    // Once per frame while the editor is shown: the feed's fade and the
    // file-open list's clicks.
    void drawAlerts();
    // The question over the darkened window with Yes, No and Cancel (or Yes
    // and Cancel); the chosen action runs when its word is clicked.
    void yesnocancel(String question, void (*yes)(), void (*no)());
    void yescancel(String question, void (*yes)());
    // The image files ("bmp", "tga", "jpg") of a folder when kind is
    // "textures"; Open passes folder + the clicked line's name to the action.
    void openfile(String folder, String kind, void (*action)(String));

    // The projects dialog's elements, and the project database read
    // (editorProjects.cpp); the dialog's per-frame step.
    void projectsInit();
    void drawProjects();
    // The frames of the UV editor "uv" (EditorUv.cpp), the script editor
    // "script" (EditorScript.cpp) and the material editor "material"
    // (EditorMaterial.cpp).
    void drawUv();
    void drawScript();
    void drawMaterial();
    // The other side windows' start-ups that init runs before its own elements.
    void initUv();
    void initScript();
    void initExplorer();
    // The explorer's line index for node, then the lines of its subtree in
    // pre-order (EditorExplorer.cpp); returns the last index used.
    int drawExplorerNode(SceneGraphNode& node, int index);
    void initProperties();
    void initMaterial();
    void initNew();
};

extern Editor editor;

// The script console or the projects dialog shows and takes the keyboard:
// typing there must not run tool keys, window keys, key commands or reach a
// side window's fields or a text box (editorStateMachine.cpp). Escape is no
// text: it quits from behind the dialog, though not from the console.
bool keysTakenElsewhere();

// The element behind a handle made by Editor::add.
Panel* panelAt(const ObjectAddress& address);
TextPanel* textAt(const ObjectAddress& address);
// Shows or hides a panel or a text panel; a null handle (the gap in the left
// bar) is left alone.
void setShown(const ObjectAddress& address, bool shown);

// The button bars: border, face and icon panels of each bar's buttons.
extern Array<ObjectAddress> buttonsL, buttonsLB, buttonsLI, buttonsR, buttonsRB, buttonsRI;
extern Array<ObjectAddress> buttonsT, buttonsTB, buttonsTI, buttonsB, buttonsBB, buttonsBI;

// The button bars lie along the window's four edges, this many pixels deep;
// the side windows and the labels keep to the area between them.
constexpr float barDepth = 50;
// The drawing order of the bars: over the side windows (their backdrops and
// elements lie from 90 to 98), so that the bars work while a window is open,
// and under the confirmation box and its backdrop (from 99). Each bar's
// background lies here, a button's border, face and icon a tenth apart
// above it, and the tooltip over them.
constexpr float barLayer = 98.2f;

// Handles of the chrome elements made by init.
extern ObjectAddress editorLeftBkg, editorRightBkg, editorTopBkg, editorBottomBkg;
extern ObjectAddress tooltipText, tooltipBkg, scriptBkg, scriptText;
extern ObjectAddress toolCommands, stickyToolCommands, solomode, marqueeBkg, viewTitle;
extern String toolCommandsStart;  // help text of the current tool
// The help text of a tool of the main view ("" for another name).
const char* toolHelpText(const String& tool);

// The display lists of the unit cube (corners at +-1) and the unit ring band
// of the manipulators, -1 until made on first use by genCubeList and
// genRotList; kept for the rest of the run.
extern int list;
extern int rlist;
void genCubeList();
void genRotList();

// Editor-wide state of later passes.
extern Map<String, IntVector2d> lmSizes;  // lightmap size per object name
extern bool lmSizesLoaded;
extern String lmSizesFile;  // the lightmap-size file last read into lmSizes
extern bool renderLMMode;
extern bool editorButtonDownHack;  // the press began on an editor element
extern bool cWasFrozen;            // the camera's freeze flag kept by preCamera
extern bool mouseVisibleHack, oldEditorMouseVisible;
extern FloatVector4d oldEditorMouseColor;
extern FloatVector2d oldEditorMouseScale;
extern int oldEditorMouseTextureId, mousetexid, statusTexId;
