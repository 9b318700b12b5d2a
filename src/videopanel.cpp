/*
 * Draws a rectangle textured from numbered slots, each holding a text that names a picture file, a
 * video file or a camera. load stores the text and opens what it names: pictures go into one map
 * as textures, videos and cameras into another as sources, and draw finds them again by the slot's
 * text. Slots and shader parameters count from 1 for callers and from 0 in the lists. load and the
 * parameter setter grow those lists, while the getters and draw leave their size alone.
 */
#include "videopanel.hpp"

#include "gl.hpp"

#include <new>
#include <stdexcept>

#include "ScriptConsole.hpp"
#include "VideoMac.hpp"
#include "screenLayout.hpp"
#include "script.hpp"
#include "shader.hpp"
#include "texture.hpp"
#include "textureUnits.hpp"

namespace {

const String picturePrefix = "picture:";
const String filePrefix = "file:";
const String cameraPrefix = "camera:";

// A text shorter than the prefix compares unequal, so it needs no length check.
bool startsWith(const String& text, const String& prefix) { return text.compare(0, prefix.size(), prefix) == 0; }

// Whether number n (at least 1) of what names one a panel can draw with;
// when not, a console line.
bool withinLimit(int n, int limit, const char* what) {
    if (n <= limit) return true;
    console()->write(String("VideoPanel error: ") + what + " " + String(n) + " is past the " + String(limit) + " " +
                     what + "s a panel draws with");
    return false;
}

// Grows a list to n entries (n at least 1); false, with a console line naming
// what, when n is past the limit or the storage cannot be had. The list stays
// as it was then.
template <class Item>
bool grow(Array<Item>& list, int n, int limit, const char* what) {
    // The limit is tested before the resize, so a huge number is refused without asking for its
    // storage.
    if (!withinLimit(n, limit, what)) return false;
    const size_t wanted = static_cast<size_t>(n);
    if (list.size() >= wanted) return true;
    // Both handlers are empty on purpose: control falls through to the console line below, and the
    // caller gets false instead of an exception.
    try {
        list.resize(wanted);
        return true;
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {}
    console()->write("VideoPanel error: no memory for " + String(n) + " " + what + "s");
    return false;
}

}  // namespace

// One zero-filled block shared by all panels, made on the first call and kept until the program
// ends. makeTexture uploads it as the black first image.
const unsigned char* videoBlank() {
    static const std::unique_ptr<unsigned char[]> blank(new unsigned char[videoBlankBytes]());
    return blank.get();
}

// Makes the shared block now, so an allocation that fails does so here and not in the middle of
// makeTexture.
VideoPanel::VideoPanel() { videoBlank(); }

// The textures of its pictures are the panel's own: each "picture:" load makes one.
VideoPanel::~VideoPanel() {
    for (const auto& picture : pictures) texture.release(static_cast<unsigned int>(picture.second));
}

bool VideoPanel::growSlots(int n) { return grow(slots, n, videoPanelSlotLimit, "slot"); }

bool VideoPanel::growParameters(int n) { return grow(shaderParameters, n, videoPanelParameterLimit, "parameter"); }

bool VideoPanel::load(int n, String text) {
    if (n < 1 || !growSlots(n)) return false;
    String& slot = slots[static_cast<size_t>(n - 1)];
    // Stored before anything is opened, so the slot keeps its text even when the load fails. An
    // empty text clears the slot but leaves the sources and pictures already loaded.
    slot = text;
    if (text.empty()) return true;

    const bool camera = startsWith(text, cameraPrefix);
    if (camera || startsWith(text, filePrefix)) {
        // Slots with the same text share one source, including its position, frame rate and
        // autoplay setting; it is not opened twice.
        if (sources.count(text)) return true;
        // Registered before it opens: a source that fails stays known under
        // its text and is never drawn.
        Source& source = sources[text];
        source.video = std::make_unique<VideoSource>();
        source.video->assigned = true;
        // Only "camera:2" selects 1; any other text after the prefix, "camera:1" included, selects
        // 0.
        const bool opened = camera ? source.video->sourceCapture(text.substr(cameraPrefix.size()) == "2" ? 1 : 0)
                                   : source.video->sourceAvi(text.substr(filePrefix.size()));
        if (!opened) {
            console()->write(camera ? "error, could not access camera" : "error loading video");
            return false;
        }
        // Comes before makeTexture, which sizes the texture from the video's width and height as
        // they stand after this call.
        source.video->getFrame();
        makeTexture(source);
        return true;
    }
    if (startsWith(text, picturePrefix)) {
        const String path = text.substr(picturePrefix.size());
        const int made = loadTextureOrSay(path);
        // Leaving here keeps the texture of an earlier load of the same picture, because the old
        // one is released only once its replacement exists.
        if (made == -1) return false;
        // The same picture loaded again replaces its texture.
        const int before = pictures.valueOr(text, -1);
        if (before != -1) texture.release(static_cast<unsigned int>(before));
        pictures[text] = made;
        console()->write("picture '" + path + "', loaded successfully");
        return true;
    }
    console()->write("error, unknown video source type '" + text + "', should be file:, picture: or camera:");
    return false;
}

void VideoPanel::makeTexture(Source& source) {
    VideoSource& video = *source.video;
    // Widened before multiplying so that large sizes cannot overflow an int. Three bytes per
    // pixel: 1920 by 1080 needs 6220800.
    const long long bytes = static_cast<long long>(video.width) * video.height * 3;
    // glTexImage2D below reads this many bytes from the blank block, so a larger picture would run
    // past its end. Returning early leaves source.width untouched, and draw skips a source whose
    // width is 0.
    if (video.width <= 0 || video.height <= 0 || bytes > static_cast<long long>(videoBlankBytes)) return;
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, video.width, video.height, 0, GL_BGR, GL_UNSIGNED_BYTE, videoBlank());
    // OpenGL's default minifying filter expects mipmaps. Only level 0 is made here, so without
    // this line the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    // Needed by draw, whose vertical texture coordinate runs from 0 to -1: repeating turns -0.25
    // into 0.75, while clamping would smear one edge row over the panel.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    video.texture = name;
    // Recorded last, as the sign that a texture exists. draw uploads only frames of exactly this
    // size.
    source.width = video.width;
    source.height = video.height;
}

bool VideoPanel::loadShader(String text) {
    // An empty text keeps the program in use; it does not switch it off.
    if (text.empty()) return true;
    const int known = programs.valueOr(text, -1);
    if (known != -1) {
        fragmentProgram = known;
        return true;
    }
    // A failure leaves -1 here, so the previous program is dropped and draw goes on without one.
    // The failed text is not remembered, and the next call tries it again.
    fragmentProgram = shader.addFragment(text);
    if (fragmentProgram == -1) {
        console()->write("error loading shader");
        return false;
    }
    programs[text] = fragmentProgram;
    return true;
}

FloatVector4d VideoPanel::shaderParameter(int n) {
    if (n < 1) n = 1;
    // A parameter never set reads as zeros; reading it makes nothing.
    if (!withinLimit(n, videoPanelParameterLimit, "parameter") || static_cast<size_t>(n) > shaderParameters.size())
        return FloatVector4d(0, 0, 0, 0);
    return shaderParameters[static_cast<size_t>(n - 1)];
}

void VideoPanel::shaderParameter(int n, FloatVector4d value) {
    if (n < 1) n = 1;
    if (growParameters(n)) shaderParameters[static_cast<size_t>(n - 1)] = value;
}

VideoSource* VideoPanel::slotSource(int n) {
    // A slot past the list is empty: it has no source, and asking makes none.
    if (n < 1 || !withinLimit(n, videoPanelSlotLimit, "slot") || static_cast<size_t>(n) > slots.size()) return nullptr;
    // Only videos and cameras are found here. A picture slot gives null, so the playback setters
    // ignore it and the getters return 0.
    auto found = sources.find(slots[static_cast<size_t>(n - 1)]);
    return found == sources.end() ? nullptr : found->second.video.get();
}

// A source that failed to open is returned as well, since load registers it first.
const VideoSource* VideoPanel::source(const String& text) const {
    auto found = sources.find(text);
    return found == sources.end() ? nullptr : found->second.video.get();
}

void VideoPanel::autoplay(int n, bool on) {
    if (VideoSource* video = slotSource(n)) video->autoplay = on;
}

void VideoPanel::frame(int n, float value) {
    if (VideoSource* video = slotSource(n)) {
        // Both forms of the position are set together so that the fractional and the whole frame
        // number agree.
        video->frame = value;
        video->frameIndex = luaNumberToInt(value);
    }
}

void VideoPanel::fps(int n, float value) {
    if (VideoSource* video = slotSource(n)) video->frameRate = value;
}

float VideoPanel::frame(int n) {
    const VideoSource* video = slotSource(n);
    return video ? video->frame : 0;
}

float VideoPanel::fps(int n) {
    const VideoSource* video = slotSource(n);
    return video ? video->frameRate : 0;
}

void VideoPanel::draw() {
    if (!visible) return;
    texture2dOff(0, 8);
    glColor4f(color.r, color.g, color.b, color.a);
    if (fragmentProgram != -1) {
        shader.set(fragmentProgram);
        for (size_t k = 0; k < shaderParameters.size(); ++k)
            shader.localParameterFragment(static_cast<unsigned int>(k), shaderParameters[k]);
    } else {
        shader.reset();
    }

    float x = pos.x, y = pos.y, w = scale.x, h = scale.y;
    // Position and size are then fractions of the window: 0.5 across a window 800 pixels wide
    // becomes 400. The depth pos.z is not scaled.
    if (percent) {
        const float width = windowPixelWidth(), height = windowPixelHeight();
        x *= width, y *= height, w *= width, h *= height;
    }

    // Slot k + 1 on unit k; a slot after the fourth binds on the unit made
    // active last, replacing its texture.
    for (size_t k = 0; k < slots.size(); ++k) {
        const String& text = slots[k];
        Source* streaming = nullptr;
        GLuint bound = 0;
        if (startsWith(text, picturePrefix)) {
            // A picture that was never loaded gives 0, OpenGL's default texture.
            bound = static_cast<GLuint>(pictures.valueOr(text, 0));
        } else {
            auto found = sources.find(text);
            if (found == sources.end() || found->second.width == 0) continue;  // nothing to draw from
            streaming = &found->second;
            bound = streaming->video->texture;
        }
        if (k < 4) glActiveTextureARB(GL_TEXTURE0_ARB + static_cast<GLenum>(k));
        glEnable(GL_TEXTURE_2D);
        // Has to precede the upload below, which writes into whatever texture is bound on the
        // active unit.
        glBindTexture(GL_TEXTURE_2D, bound);
        if (!streaming) continue;
        VideoSource& video = *streaming->video;
        video.getFrame();
        // A frame of another size than the texture's is not uploaded.
        if (video.pixels && video.width == streaming->width && video.height == streaming->height)
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, video.width, video.height, GL_BGRA, GL_UNSIGNED_BYTE, video.pixels);
    }

    // The rectangle extends from pos towards larger x and smaller y: pos 100, 300 with scale 200,
    // 150 covers x from 100 to 300 and y from 300 down to 150.
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex3f(x, y, pos.z);
    glTexCoord2f(1, 0);
    glVertex3f(x + w, y, pos.z);
    glTexCoord2f(1, -1);
    glVertex3f(x + w, y - h, pos.z);
    glTexCoord2f(0, -1);
    glVertex3f(x, y - h, pos.z);
    glEnd();
}
