#pragma once

// A video panel of a level: a screen-space rectangle whose picture a fragment
// program (or, without one, the fixed-function texture stages) computes from
// up to four textures on units 0 to 3. Each texture comes from a numbered
// slot holding a source text: "picture:" and an image path (a still
// texture), "file:" and a movie path or "camera:" and a device word (a video
// source whose frames stream into a texture of its own). The script gives the
// program as text and its numbered four-component parameters.

#include <memory>

#include "Containers.hpp"
#include "HelperLibString.hpp"
#include "Types.hpp"

class VideoSource;

// The initial content of every video texture, allocated by the first panel
// and kept for the life of the process; the panels never write it. Sources
// whose frames would read past it get no texture.
const size_t videoBlankBytes = 1024 * 512 * 3;
const unsigned char* videoBlank();

// Slot n draws on texture unit n - 1, and GL names 32 units; parameter n
// reaches the fragment program as local parameter n - 1, of which drivers
// give a program some hundreds (Mesa 4096). Past these a number reaches
// nothing, and would only cost memory.
const int videoPanelSlotLimit = 32;
const int videoPanelParameterLimit = 4096;

class VideoPanel {
public:
    String name;
    bool visible = true;
    bool percent = true;  // pos and scale are fractions of the window size
    Color color;
    FloatVector3d pos;  // top-left corner; z the depth
    FloatVector2d scale{1, 1};
    FloatVector3d rot;          // published; the drawing does not use it
    Array<String> slots;        // slot n is element n - 1; "" an empty slot
    Map<String, int> pictures;  // the texture of each "picture:" text loaded
    Map<String, int> programs;  // the program of each program text used
    int fragmentProgram = -1;
    Array<FloatVector4d> shaderParameters;  // parameter n is element n - 1 and local parameter n - 1

    VideoPanel();
    ~VideoPanel();
    VideoPanel(const VideoPanel&) = delete;
    VideoPanel& operator=(const VideoPanel&) = delete;

    // Fills slot n (from 1) with a source text ("" empties it); false when n
    // is below 1, the slots cannot grow to n (past the limit, or no memory),
    // or the source cannot be used (with its console line; the slot keeps the
    // text).
    bool load(int n, String text);
    // Selects the fragment program by its text, made once per text; "" keeps
    // the current one.
    bool loadShader(String text);
    // Parameter n (numbers below 1 count as 1). The setter grows the list
    // with zeros until it exists; a list that cannot grow (past the limit, or
    // no memory) writes a console line and stays as it was. The getter gives
    // zeros for a parameter past the list (with a console line past the
    // limit) and grows nothing.
    FloatVector4d shaderParameter(int n);
    void shaderParameter(int n, FloatVector4d value);
    // Settings of slot n's video source; slots without one (slots past the
    // list among them) ignore them, and none of these grows the slots. A slot
    // number past the limit gives a console line, here and in the getters.
    void autoplay(int n, bool on);
    void frame(int n, float value);
    void fps(int n, float value);
    // The current frame or frame rate of slot n's video source; 0 without one.
    float frame(int n);
    float fps(int n);
    // Draws the panel once, inside the overlay pass.
    void draw();
    // The video source registered under a source text, or null.
    const VideoSource* source(const String& text) const;

private:
    struct Source {
        std::unique_ptr<VideoSource> video;
        int width = 0, height = 0;  // of its texture; 0 when it has none (it failed to open, or its
                                    // frame was empty or too large), and it draws nothing
    };
    Map<String, Source> sources;  // one per distinct "camera:" or "file:" text

    // Grows slots to n entries; false, with a console line, when they cannot.
    bool growSlots(int n);
    bool growParameters(int n);
    // The streaming texture of an opened source, after its first frame; none
    // for an empty frame or one that would read past the blank buffer.
    void makeTexture(Source& source);
    // The video source of slot n, or null (n below 1 or past the slots give
    // null too).
    VideoSource* slotSource(int n);
};
