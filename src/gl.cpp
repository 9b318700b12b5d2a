/*
 * Drains OpenGL's error flags after a pass into the renderer log and a list that grows until it is
 * cleared, then calls the watcher if one is set.
 */
#include "gl.hpp"

#ifdef ORRERY_GL_CHECKS

#include <cstdio>

#include "Log.hpp"

void (*glPassWatcher)(const char* pass) = nullptr;

namespace {
std::vector<GlPassError> passErrors;
}

void glPassCheck(const char* pass) {
    // A pass can leave several flags; the driver hands them out one per call.
    for (int pending = 0; pending < 8; ++pending) {
        // The bound of eight ends the loop even if errors keep coming.
        GLenum error = glGetError();
        if (error == GL_NO_ERROR) break;
        // Keeps the pointer, not the text: the name must outlive the list.
        passErrors.push_back({pass, error});
        char line[96];
        std::snprintf(line, sizeof line, "OpenGL error 0x%04x after the pass \"%s\"", error, pass);
        logs()[logRenderer].write(line);
    }
    if (glPassWatcher) glPassWatcher(pass);
}

const std::vector<GlPassError>& glPassErrors() { return passErrors; }

void clearGlPassErrors() { passErrors.clear(); }

#endif
