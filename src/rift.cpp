/*
 * Fills the per-eye state declared in riftDevice.hpp, either from a head-mounted display or from
 * the window alone. riftInit tries a real device, then a simulated one; with either it configures
 * rendering and tracking and builds a projection and a framebuffer per eye, and with neither it
 * hands over to fillWithoutDevice. riftFollowWindow repeats that fallback. Clip distances come
 * from the camera current at that moment, so a later change of camera does not reach a device's
 * projections.
 */
#include "rift.hpp"

#include "gl.hpp"

#include "Log.hpp"
#include "camera.hpp"
#include "conf.hpp"
#include "level.hpp"

namespace {

ovrPosef identityPose() {
    ovrPosef pose;
    pose.Orientation = {0, 0, 0, 1};
    pose.Position = {0, 0, 0};
    return pose;
}

void mainLog(const String& line) { logs()[logMain].write(line); }

// The current level's camera, or a new camera's values when there is none yet.
const Camera& currentOrNewCamera() {
    // Built on the first call and kept for the whole run, so a reference to it stays valid; the
    // level's camera is borrowed and lasts only as long as the level keeps it.
    static const Camera fresh;
    return level && level->camera ? *level->camera : fresh;
}

void storeEyeTextureSize(ovrSizei size) {
    recommenedTex0Size = size;
    if (conf) {
        conf->eyeTextureWidth = static_cast<float>(size.w);
        conf->eyeTextureHeight = static_cast<float>(size.h);
    }
}

// Without a device: both eyes see what a plain perspective of the window
// shows, with the camera's vertical field of view and clip distances.
void fillWithoutDevice() {
    // Without a configuration the window counts as 0 x 0.
    int width = conf ? conf->currentWidth : 0;
    int height = conf ? conf->currentHeight : 0;
    const Camera& camera = currentOrNewCamera();
    ovrFovPort port = deviceFreeFov(camera, width, height);
    for (int e = 0; e < 2; ++e) {
        eyesFov[e] = port;
        EyeRenderDesc[e].Eye = static_cast<ovrEyeType>(e);
        EyeRenderDesc[e].Fov = port;
        riftProjection[e] = ovrMatrix4f_Projection(port, camera.near, camera.far, ovrTrue);
        EyeRenderPose[e] = identityPose();
    }
    storeEyeTextureSize({width, height});
}

// One eye's framebuffer: a colour texture and a depth renderbuffer of the eye texture size.
void createEyeTarget(int e) {
    ovrSizei size = recommenedTex0Size;
    glGenFramebuffers(1, &eyeTexBuffer[e]);
    glBindFramebuffer(GL_FRAMEBUFFER, eyeTexBuffer[e]);

    glGenTextures(1, &eyeTex[e]);
    glBindTexture(GL_TEXTURE_2D, eyeTex[e]);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, size.w, size.h, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter wants mipmaps, and only level 0 exists here; without this the
    // texture would be incomplete and could not be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    glGenRenderbuffers(1, &eyeDepth[e]);
    glBindRenderbuffer(GL_RENDERBUFFER, eyeDepth[e]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.w, size.h);

    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, eyeTex[e], 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, eyeDepth[e]);
    // An incomplete framebuffer is logged and set-up goes on.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) mainLog("ERROR CREATING RENDER TEXTURE");

    EyeTexture[e].Header.API = ovrRenderAPI_OpenGL;
    EyeTexture[e].Header.TextureSize = size;
    EyeTexture[e].Header.RenderViewport = {{0, 0}, size};
    EyeTexture[e].TexId = eyeTex[e];
}

}  // namespace

void riftFollowWindow() {
    if (!Hmd) fillWithoutDevice();
}

ovrRenderAPIConfig Get_ovrRenderAPIConfig() {
    ovrRenderAPIConfig config = {};
    config.Header.API = ovrRenderAPI_OpenGL;
    config.Header.RTSize = {1920, 1080};
    config.Header.Multisample = 1;
    return config;
}

void riftInit() {
    // The library has to be started before the ovrHmd_ calls below.
    ovr_Initialize();

    Hmd = ovrHmd_Create(0);
    if (!Hmd) Hmd = ovrHmd_CreateDebug(ovrHmd_DK2);
    if (!Hmd) {
        mainLog("could not create simulated HMD");
        fillWithoutDevice();
        return;
    }
    mainLog("Found HMD");

    eyesFov[ovrEye_Left] = Hmd->DefaultEyeFov[ovrEye_Left];
    eyesFov[ovrEye_Right] = Hmd->DefaultEyeFov[ovrEye_Right];

    storeEyeTextureSize(ovrHmd_GetFovTextureSize(Hmd, ovrEye_Left, eyesFov[ovrEye_Left], 1.0f));
    mainLog(String("size ") + recommenedTex0Size.w + " " + recommenedTex0Size.h);

    ovrRenderAPIConfig config = Get_ovrRenderAPIConfig();
    // Fills EyeRenderDesc, from which the projections below take their field of view, so this
    // comes before the loop. A failure is logged further down and does not stop set-up.
    bool configured = ovrHmd_ConfigureRendering(Hmd, &config, ovrDistortionCap_Chromatic | ovrDistortionCap_Vignette,
                                                eyesFov, EyeRenderDesc);
    mainLog(String("eye fov ") + EyeRenderDesc[ovrEye_Left].Fov.UpTan + " " + EyeRenderDesc[ovrEye_Left].Fov.DownTan);

    // The final 0 names no capability as required, so a device without position tracking is still
    // accepted.
    ovrHmd_ConfigureTracking(Hmd,
                             ovrTrackingCap_Orientation | ovrTrackingCap_MagYawCorrection | ovrTrackingCap_Position, 0);
    if (ovrHmd_GetTrackingState(Hmd, 0.0).StatusFlags == 0) mainLog("no tracking");
    if (!configured) mainLog("configure failed");

    const Camera& camera = currentOrNewCamera();
    // createEyeTarget reads recommenedTex0Size, which has to be stored by now.
    for (int e = 0; e < 2; ++e) {
        riftProjection[e] = ovrMatrix4f_Projection(EyeRenderDesc[e].Fov, camera.near, camera.far, ovrTrue);
        createEyeTarget(e);
    }

    ovrHmd_DismissHSWDisplay(Hmd);
}
