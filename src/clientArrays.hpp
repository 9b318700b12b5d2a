#pragma once

// Drawing from arrays in client memory: while a ClientArrays lives, no array
// buffer is bound and the client's active texture unit is unit 0; the buffer
// bound before is bound again when it goes. The arrays' own client states are
// the drawer's to enable and disable.

#include "gl.hpp"

class ClientArrays {
public:
    ClientArrays() {
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING_ARB, &buffer_);
        if (buffer_ != 0) glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
        glClientActiveTextureARB(GL_TEXTURE0_ARB);
    }
    ~ClientArrays() {
        glClientActiveTextureARB(GL_TEXTURE0_ARB);
        if (buffer_ != 0) glBindBufferARB(GL_ARRAY_BUFFER_ARB, static_cast<GLuint>(buffer_));
    }
    ClientArrays(const ClientArrays&) = delete;
    ClientArrays& operator=(const ClientArrays&) = delete;

private:
    GLint buffer_ = 0;
};
