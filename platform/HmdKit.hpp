#pragma once

// Our own head-mounted-display library: a small C API with the names the
// engine calls. No physical headset is supported; ovrHmd_CreateDebug gives a
// simulated DK2 when the environment has ORRERY_HMD=simulate. The simulated
// device has no sensor (nothing is tracked) and its end of frame shows the two
// eye images side by side in the current GLUT window.

#ifdef __cplusplus
extern "C" {
#endif

typedef char ovrBool;
#define ovrTrue 1
#define ovrFalse 0

typedef struct ovrVector2i_ {
    int x, y;
} ovrVector2i;
typedef struct ovrSizei_ {
    int w, h;
} ovrSizei;
typedef struct ovrRecti_ {
    ovrVector2i Pos;
    ovrSizei Size;
} ovrRecti;
typedef struct ovrVector2f_ {
    float x, y;
} ovrVector2f;
typedef struct ovrVector3f_ {
    float x, y, z;
} ovrVector3f;
typedef struct ovrQuatf_ {
    float x, y, z, w;
} ovrQuatf;
// Row by row: M[row][column]. OpenGL takes it with glLoadTransposeMatrixf.
typedef struct ovrMatrix4f_ {
    float M[4][4];
} ovrMatrix4f;
typedef struct ovrPosef_ {
    ovrQuatf Orientation;
    ovrVector3f Position;
} ovrPosef;
// A field of view as the tangents of its four half-angles.
typedef struct ovrFovPort_ {
    float UpTan, DownTan, LeftTan, RightTan;
} ovrFovPort;

typedef enum { ovrHmd_None = 0, ovrHmd_DK1, ovrHmd_DK2 } ovrHmdType;
typedef enum { ovrEye_Left = 0, ovrEye_Right = 1, ovrEye_Count = 2 } ovrEyeType;

typedef enum {
    ovrDistortionCap_Chromatic = 0x01,
    ovrDistortionCap_TimeWarp = 0x02,
    ovrDistortionCap_Vignette = 0x08,
} ovrDistortionCaps;

typedef enum {
    ovrTrackingCap_Orientation = 0x10,
    ovrTrackingCap_MagYawCorrection = 0x20,
    ovrTrackingCap_Position = 0x40,
} ovrTrackingCaps;

typedef enum {
    ovrStatus_OrientationTracked = 0x01,
    ovrStatus_PositionTracked = 0x02,
} ovrStatusBits;

typedef enum { ovrRenderAPI_None = 0, ovrRenderAPI_OpenGL } ovrRenderAPIType;

typedef struct ovrHmdDesc_ {
    ovrHmdType Type;
    const char* ProductName;
    ovrSizei Resolution;  // the panel, both eyes
    ovrFovPort DefaultEyeFov[2];
    ovrEyeType EyeRenderOrder[2];  // the order in which to draw the eyes
} ovrHmdDesc;
typedef const ovrHmdDesc* ovrHmd;

typedef struct ovrEyeRenderDesc_ {
    ovrEyeType Eye;
    ovrFovPort Fov;
    ovrRecti DistortedViewport;  // the eye's part of the render target
    ovrVector2f PixelsPerTanAngleAtCenter;
    ovrVector3f ViewAdjust;  // eye offset from the head centre
} ovrEyeRenderDesc;

typedef struct ovrPoseStatef_ {
    ovrPosef ThePose;
    double TimeInSeconds;
} ovrPoseStatef;

typedef struct ovrTrackingState_ {
    ovrPoseStatef HeadPose;
    unsigned int StatusFlags;  // ovrStatusBits; 0 when nothing is tracked
} ovrTrackingState;

typedef struct ovrFrameTiming_ {
    double DeltaSeconds;
    double ThisFrameSeconds;
} ovrFrameTiming;

typedef struct ovrRenderAPIConfigHeader_ {
    ovrRenderAPIType API;
    ovrSizei RTSize;
    int Multisample;
} ovrRenderAPIConfigHeader;

typedef struct ovrRenderAPIConfig_ {
    ovrRenderAPIConfigHeader Header;
    unsigned long PlatformData[8];
} ovrRenderAPIConfig;

typedef struct ovrTextureHeader_ {
    ovrRenderAPIType API;
    ovrSizei TextureSize;
    ovrRecti RenderViewport;
} ovrTextureHeader;

// One eye image: an OpenGL 2D texture and the part of it that was drawn.
typedef struct ovrGLTexture_ {
    ovrTextureHeader Header;
    unsigned int TexId;
} ovrGLTexture;

ovrBool ovr_Initialize(void);
void ovr_Shutdown(void);
double ovr_GetTimeInSeconds(void);

// Number of connected headsets: always 0.
int ovrHmd_Detect(void);
// The connected headset of that index: none, ever.
ovrHmd ovrHmd_Create(int index);
// A simulated headset of the kind; only a DK2, and only with ORRERY_HMD=simulate.
ovrHmd ovrHmd_CreateDebug(ovrHmdType type);
void ovrHmd_Destroy(ovrHmd hmd);

// The texture size that covers the field of view at the given density
// (1.0: one texture pixel per display pixel at the centre of the lens).
ovrSizei ovrHmd_GetFovTextureSize(ovrHmd hmd, ovrEyeType eye, ovrFovPort fov, float pixelsPerDisplayPixel);
// Fills one render description per eye; false without an OpenGL configuration.
ovrBool ovrHmd_ConfigureRendering(ovrHmd hmd, const ovrRenderAPIConfig* config, unsigned int distortionCaps,
                                  const ovrFovPort eyeFovIn[2], ovrEyeRenderDesc eyeRenderDescOut[2]);
// Starts tracking; false when required capabilities are missing (there is no sensor).
ovrBool ovrHmd_ConfigureTracking(ovrHmd hmd, unsigned int supportedCaps, unsigned int requiredCaps);
ovrTrackingState ovrHmd_GetTrackingState(ovrHmd hmd, double absTime);
ovrBool ovrHmd_DismissHSWDisplay(ovrHmd hmd);

ovrFrameTiming ovrHmd_BeginFrame(ovrHmd hmd, unsigned int frameIndex);
ovrPosef ovrHmd_GetEyePose(ovrHmd hmd, ovrEyeType eye);
// Presents both eye images: side by side into the window, then swaps.
void ovrHmd_EndFrame(ovrHmd hmd, const ovrPosef renderPose[2], const ovrGLTexture eyeTexture[2]);

// The simulated device's presentation without the swap: both eye images side
// by side over the window's framebuffer (width x height pixels). OpenGL state
// is left as it was, except that framebuffer 0 is bound.
void hmdShowEyesSideBySide(const ovrGLTexture eyeTexture[2], int width, int height);

// An OpenGL perspective projection (clip depth -1 to 1) for the field of
// view; rightHanded looks along -z, otherwise along +z.
ovrMatrix4f ovrMatrix4f_Projection(ovrFovPort fov, float znear, float zfar, ovrBool rightHanded);

#ifdef __cplusplus
}
#endif
