#include "HmdKit.hpp"

#include "gl.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

// The simulated DK2: a 1920 x 1080 panel split between the eyes. The lens
// maps this many texture pixels to one unit of tangent at the eye's centre.
const float simulatedPixelsPerTan = 400.0f;
// Half the distance between the eyes, in metres.
const float simulatedHalfIpd = 0.032f;

struct SimulatedHmd {
    ovrHmdDesc desc;  // first, so that an ovrHmd points at the whole record
    bool renderingConfigured = false;
    unsigned int trackingCaps = 0;
    double lastFrameSeconds = 0;
};

SimulatedHmd* simulated(ovrHmd hmd) {
    // ovrHmd is only ever handed out as the address of the first member.
    return reinterpret_cast<SimulatedHmd*>(const_cast<ovrHmdDesc*>(hmd));
}

ovrFovPort simulatedEyeFov(ovrEyeType eye) {
    // The outer side of each eye sees a little further than the inner side.
    const float outer = 1.05f, inner = 0.95f;
    ovrFovPort fov;
    fov.UpTan = 1.3f;
    fov.DownTan = 1.3f;
    fov.LeftTan = eye == ovrEye_Left ? outer : inner;
    fov.RightTan = eye == ovrEye_Left ? inner : outer;
    return fov;
}

bool simulationRequested() {
    const char* mode = std::getenv("ORRERY_HMD");
    return mode != nullptr && std::strcmp(mode, "simulate") == 0;
}

ovrPosef identityPose() {
    ovrPosef pose;
    pose.Orientation = {0, 0, 0, 1};
    pose.Position = {0, 0, 0};
    return pose;
}

// One eye image in its half of the window (x0 to x1 of the window's width,
// which is width x height pixels), as large as it fits with its own shape, in
// the middle: a lens shows the picture undistorted, so the simulation does not
// stretch it to the half's shape.
void drawEyeQuad(const ovrGLTexture& eye, float x0, float x1, int width, int height) {
    const ovrTextureHeader& h = eye.Header;
    if (h.TextureSize.w <= 0 || h.TextureSize.h <= 0) return;
    float u0 = static_cast<float>(h.RenderViewport.Pos.x) / h.TextureSize.w;
    float u1 = static_cast<float>(h.RenderViewport.Pos.x + h.RenderViewport.Size.w) / h.TextureSize.w;
    float v0 = static_cast<float>(h.RenderViewport.Pos.y) / h.TextureSize.h;
    float v1 = static_cast<float>(h.RenderViewport.Pos.y + h.RenderViewport.Size.h) / h.TextureSize.h;
    float y0 = 0, y1 = 1;
    const float halfWidth = (x1 - x0) * width, pictureWidth = static_cast<float>(h.RenderViewport.Size.w),
                pictureHeight = static_cast<float>(h.RenderViewport.Size.h);
    if (halfWidth > 0 && height > 0 && pictureWidth > 0 && pictureHeight > 0) {
        const float scale = std::min(halfWidth / pictureWidth, height / pictureHeight);
        const float insetX = (halfWidth - pictureWidth * scale) / 2 / width;
        const float insetY = (height - pictureHeight * scale) / 2 / height;
        x0 += insetX;
        x1 -= insetX;
        y0 += insetY;
        y1 -= insetY;
    }
    glBindTexture(GL_TEXTURE_2D, eye.TexId);
    glBegin(GL_QUADS);
    glTexCoord2f(u0, v0);
    glVertex2f(x0, y0);
    glTexCoord2f(u1, v0);
    glVertex2f(x1, y0);
    glTexCoord2f(u1, v1);
    glVertex2f(x1, y1);
    glTexCoord2f(u0, v1);
    glVertex2f(x0, y1);
    glEnd();
}

}  // namespace

extern "C" {

ovrBool ovr_Initialize(void) { return ovrTrue; }

void ovr_Shutdown(void) {}

double ovr_GetTimeInSeconds(void) {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9;
}

int ovrHmd_Detect(void) { return 0; }

ovrHmd ovrHmd_Create(int index) { return nullptr; }

ovrHmd ovrHmd_CreateDebug(ovrHmdType type) {
    if (type != ovrHmd_DK2 || !simulationRequested()) return nullptr;
    SimulatedHmd* device = new SimulatedHmd;
    device->desc.Type = ovrHmd_DK2;
    device->desc.ProductName = "Simulated DK2";
    device->desc.Resolution = {1920, 1080};
    device->desc.DefaultEyeFov[ovrEye_Left] = simulatedEyeFov(ovrEye_Left);
    device->desc.DefaultEyeFov[ovrEye_Right] = simulatedEyeFov(ovrEye_Right);
    device->desc.EyeRenderOrder[0] = ovrEye_Left;
    device->desc.EyeRenderOrder[1] = ovrEye_Right;
    return &device->desc;
}

void ovrHmd_Destroy(ovrHmd hmd) {
    if (hmd) delete simulated(hmd);
}

ovrSizei ovrHmd_GetFovTextureSize(ovrHmd hmd, ovrEyeType eye, ovrFovPort fov, float pixelsPerDisplayPixel) {
    ovrSizei size = {0, 0};
    if (!hmd || !(pixelsPerDisplayPixel > 0)) return size;
    float scale = simulatedPixelsPerTan * pixelsPerDisplayPixel;
    size.w = static_cast<int>(std::ceil(scale * (fov.LeftTan + fov.RightTan)));
    size.h = static_cast<int>(std::ceil(scale * (fov.UpTan + fov.DownTan)));
    if (size.w < 0) size.w = 0;
    if (size.h < 0) size.h = 0;
    return size;
}

ovrBool ovrHmd_ConfigureRendering(ovrHmd hmd, const ovrRenderAPIConfig* config, unsigned int distortionCaps,
                                  const ovrFovPort eyeFovIn[2], ovrEyeRenderDesc eyeRenderDescOut[2]) {
    if (!hmd || !eyeFovIn || !eyeRenderDescOut) return ovrFalse;
    for (int e = 0; e < 2; ++e) {
        ovrEyeRenderDesc& desc = eyeRenderDescOut[e];
        desc.Eye = static_cast<ovrEyeType>(e);
        desc.Fov = eyeFovIn[e];
        int halfWidth = hmd->Resolution.w / 2;
        desc.DistortedViewport = {{e * halfWidth, 0}, {halfWidth, hmd->Resolution.h}};
        desc.PixelsPerTanAngleAtCenter = {simulatedPixelsPerTan, simulatedPixelsPerTan};
        desc.ViewAdjust = {e == ovrEye_Left ? simulatedHalfIpd : -simulatedHalfIpd, 0, 0};
    }
    bool ok = config != nullptr && config->Header.API == ovrRenderAPI_OpenGL;
    simulated(hmd)->renderingConfigured = ok;
    return ok ? ovrTrue : ovrFalse;
}

ovrBool ovrHmd_ConfigureTracking(ovrHmd hmd, unsigned int supportedCaps, unsigned int requiredCaps) {
    if (!hmd) return ovrFalse;
    simulated(hmd)->trackingCaps = supportedCaps;
    // There is no sensor, so nothing that is required can be had.
    return requiredCaps == 0 ? ovrTrue : ovrFalse;
}

ovrTrackingState ovrHmd_GetTrackingState(ovrHmd hmd, double absTime) {
    ovrTrackingState state;
    state.HeadPose.ThePose = identityPose();
    state.HeadPose.TimeInSeconds = absTime;
    state.StatusFlags = 0;
    return state;
}

ovrBool ovrHmd_DismissHSWDisplay(ovrHmd hmd) { return hmd ? ovrTrue : ovrFalse; }

ovrFrameTiming ovrHmd_BeginFrame(ovrHmd hmd, unsigned int frameIndex) {
    ovrFrameTiming timing = {0, ovr_GetTimeInSeconds()};
    if (hmd) {
        SimulatedHmd* device = simulated(hmd);
        if (device->lastFrameSeconds > 0) timing.DeltaSeconds = timing.ThisFrameSeconds - device->lastFrameSeconds;
        device->lastFrameSeconds = timing.ThisFrameSeconds;
    }
    return timing;
}

ovrPosef ovrHmd_GetEyePose(ovrHmd hmd, ovrEyeType eye) { return identityPose(); }

void ovrHmd_EndFrame(ovrHmd hmd, const ovrPosef renderPose[2], const ovrGLTexture eyeTexture[2]) {
    if (!hmd || !eyeTexture || !simulated(hmd)->renderingConfigured) return;
    // Presenting needs the window: GLUT ends the process when asked without one.
    if (!glutGet(GLUT_INIT_STATE) || glutGetWindow() == 0) return;
    hmdShowEyesSideBySide(eyeTexture, glutGet(GLUT_WINDOW_WIDTH), glutGet(GLUT_WINDOW_HEIGHT));
    glutSwapBuffers();
}

void hmdShowEyesSideBySide(const ovrGLTexture eyeTexture[2], int width, int height) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, 1, 0, 1, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();

    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_FOG);
    GLint units = 1;
    glGetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
    for (GLint unit = units - 1; unit >= 0; --unit) {
        glActiveTexture(GL_TEXTURE0 + unit);
        glDisable(GL_TEXTURE_CUBE_MAP);
        glDisable(GL_TEXTURE_2D);
    }
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);

    drawEyeQuad(eyeTexture[ovrEye_Left], 0.0f, 0.5f, width, height);
    drawEyeQuad(eyeTexture[ovrEye_Right], 0.5f, 1.0f, width, height);

    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
}

ovrMatrix4f ovrMatrix4f_Projection(ovrFovPort fov, float znear, float zfar, ovrBool rightHanded) {
    ovrMatrix4f m;
    std::memset(&m, 0, sizeof m);
    float xSum = fov.LeftTan + fov.RightTan;
    float ySum = fov.UpTan + fov.DownTan;
    // The frustum of glFrustum with left = -LeftTan * near, right = RightTan * near, and so on.
    m.M[0][0] = 2.0f / xSum;
    m.M[0][2] = (fov.RightTan - fov.LeftTan) / xSum;
    m.M[1][1] = 2.0f / ySum;
    m.M[1][2] = (fov.UpTan - fov.DownTan) / ySum;
    m.M[2][2] = -(zfar + znear) / (zfar - znear);
    m.M[2][3] = -2.0f * zfar * znear / (zfar - znear);
    m.M[3][2] = -1.0f;
    if (!rightHanded) {
        // Looking along +z: the third column changes sign.
        for (int row = 0; row < 4; ++row) m.M[row][2] = -m.M[row][2];
    }
    return m;
}

}  // extern "C"
