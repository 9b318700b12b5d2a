#include "shader.hpp"

#include <cstdio>
#include <cstring>
#include <memory>

#include "GlRecording.hpp"
#include "Log.hpp"
#include "ScriptConsole.hpp"
#include "draw.hpp"
#include "hardware.hpp"
#include "md5.hpp"

Shader shader;

namespace {

LogFile& rendererLog() { return logs()[logRenderer]; }

// The add operations' search: the path, then "../tools/" + path, then
// "../../tools/" + path without a test.
Path searchProgram(const Path& given) {
    if (os()->fileExists(given)) return given;
    Path tools("../tools/" + given.getRelative());
    if (os()->fileExists(tools)) return tools;
    return Path("../" + tools.getRelative());
}

// The reloads' search: one step only.
Path searchReload(const Path& given) {
    if (os()->fileExists(given)) return given;
    return Path("../tools/" + given.getRelative());
}

// The whole file, or false when it cannot be opened.
bool readWhole(const String& absolute, String& into) {
    FILE* file = std::fopen(absolute.c_str(), "rb");
    if (!file) return false;
    String content;
    char block[16384];
    size_t got;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0) content.append(block, got);
    std::fclose(file);
    into = std::move(content);
    return true;
}

// The whole file as the entry's fragment or vertex text, with its length.
bool readSource(ShaderData& entry, bool fragment, const String& absolute) {
    String& source = fragment ? entry.fragmentSource : entry.vertexSource;
    if (!readWhole(absolute, source)) return false;
    (fragment ? entry.fragmentLength : entry.vertexLength) = static_cast<int>(source.size());
    return true;
}

// Logs once when the bytes' digest differs from the expected one.
void testDigest(const String& bytes, const String& expected, const String& absolute) {
    MD5 digest;
    digest.update(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned int>(bytes.size()));
    digest.finalize();
    std::unique_ptr<char[]> hex(digest.hex_digest());
    if (std::strncmp(hex.get(), expected.c_str(), 32) != 0)
        rendererLog().write("shader " + absolute + " different from expected!");
}

// The first entry that came from a file with this path text; programs made
// from text have no path and are never found.
ShaderData* findByPath(Array<ShaderData>& programs, const String& text) {
    for (ShaderData& entry : programs)
        if (entry.path.set() && entry.path.getRelative() == text) return &entry;
    return nullptr;
}

bool& kindFlag(GLenum target) {
    return target == GL_FRAGMENT_PROGRAM_ARB ? hardware.fragmentProgram : hardware.vertexProgram;
}

// One local parameter of the program bound to target, while that kind is available.
void parameter(GLenum target, unsigned int index, float x, float y, float z, float w) {
    if (kindFlag(target)) glRec::ProgramLocalParameter4fARB(target, index, x, y, z, w);
}
void parameter(GLenum target, unsigned int index, const double* p) {
    if (kindFlag(target)) glRec::ProgramLocalParameter4dvARB(target, index, p);
}

String infoLog(GLhandleARB object) {
    char text[2048];
    GLsizei length = 0;
    glGetInfoLogARB(object, sizeof text, &length, text);
    return String(text, static_cast<size_t>(length < 0 ? 0 : length));
}

}  // namespace

int Shader::append() {
    programs.pushBack();
    return static_cast<int>(programs.size()) - 1;
}

int Shader::addFragmentFile(Path path, String expectedDigest) {
    path = searchProgram(path);
    rendererLog().write("adding fragment shader " + path.getRelative());
    if (!hardware.fragmentProgram) {
        rendererLog().write("No support for fragment programs");
        return -1;
    }
    int index = append();
    ShaderData& entry = programs[index];
    String extension = path.getExtension();
    if (extension == "glf") {
        entry.target = GL_FRAGMENT_SHADER_ARB;
        entry.kind = glslKind;
    } else if (extension == "fp") {
        entry.target = GL_FRAGMENT_PROGRAM_ARB;
        entry.kind = arbKind;
    } else {
        rendererLog().write("Bad file type " + extension);
        return -1;
    }
    return loadFile(index, path, expectedDigest, true);
}

int Shader::addVertexFile(Path path, String expectedDigest) {
    if (!hardware.vertexProgram) return -1;
    path = searchProgram(path);
    rendererLog().write("adding vertex shader " + path.getRelative());
    int index = append();
    ShaderData& entry = programs[index];
    String extension = path.getExtension();
    if (extension == "glv") {
        entry.target = GL_VERTEX_SHADER_ARB;
        entry.kind = glslKind;
        if (!hardware.shaderObjects) {
            rendererLog().write("No support for glsl vertex programs");
            return -1;
        }
    } else if (extension == "vp") {
        entry.target = GL_VERTEX_PROGRAM_ARB;
        entry.kind = arbKind;
    } else {
        rendererLog().write("Bad file type " + extension);
        return -1;
    }
    return loadFile(index, path, expectedDigest, false);
}

int Shader::loadFile(int index, const Path& path, const String& expectedDigest, bool fragment) {
    ShaderData& entry = programs[index];
    entry.path = path;
    createShader(entry);
    if (!path.set()) {
        rendererLog().write(fragment ? "fragment program doesn't exist" : "vertex program doesn't exist");
        return -1;
    }
    String absolute = path.getAbsolute();
    if (!readSource(entry, fragment, absolute)) {
        rendererLog().write("Could not open file '" + absolute + "'");
        return -1;
    }
    if (!expectedDigest.empty())
        testDigest(fragment ? entry.fragmentSource : entry.vertexSource, expectedDigest, absolute);
    uploadShader(entry);
    return index;
}

int Shader::addFragment(String text) {
    rendererLog().write("adding fragment shader from code");
    if (!hardware.fragmentProgram) {
        rendererLog().write("No support for fragment programs");
        return -1;
    }
    int index = append();
    ShaderData& entry = programs[index];
    entry.target = GL_FRAGMENT_PROGRAM_ARB;
    entry.kind = arbKind;
    createShader(entry);
    entry.fragmentSource = text;
    entry.fragmentLength = static_cast<int>(text.size());
    uploadShader(entry);
    return index;
}

void Shader::createShader(ShaderData& entry) {
    if (entry.kind == glslKind) {
        if (!hardware.shaderObjects) return;
        if (entry.glslProgram == 0) entry.glslProgram = glCreateProgramObjectARB();
        if (entry.target == GL_FRAGMENT_SHADER_ARB)
            entry.glslFragmentShader = glCreateShaderObjectARB(GL_FRAGMENT_SHADER_ARB);
        else
            entry.glslVertexShader = glCreateShaderObjectARB(GL_VERTEX_SHADER_ARB);
        return;
    }
    bool vertex = entry.target == GL_VERTEX_PROGRAM_ARB && hardware.vertexProgram;
    bool fragment = entry.target == GL_FRAGMENT_PROGRAM_ARB && hardware.fragmentProgram;
    if (!vertex && !fragment) return;
    glGenProgramsARB(1, &entry.arbProgram);
    glBindProgramARB(entry.target, entry.arbProgram);
}

bool Shader::compileGlsl(ShaderData& entry, GLhandleARB object, const String& source, const char* errorLabel) {
    const GLcharARB* text = source.data();
    GLint length = static_cast<GLint>(source.size());
    glShaderSourceARB(object, 1, &text, &length);
    glCompileShaderARB(object);
    GLint compiled = 0;
    glGetObjectParameterivARB(object, GL_OBJECT_COMPILE_STATUS_ARB, &compiled);
    if (!compiled) {
        rendererLog().write(errorLabel + infoLog(object));
        return false;
    }
    // A reload compiles an object that is attached already.
    GLhandleARB attached[2] = {0, 0};
    GLsizei count = 0;
    glGetAttachedObjectsARB(entry.glslProgram, 2, &count, attached);
    bool isAttached = false;
    for (GLsizei i = 0; i < count; ++i) isAttached = isAttached || attached[i] == object;
    if (!isAttached) glAttachObjectARB(entry.glslProgram, object);
    return true;
}

bool Shader::uploadShader(ShaderData& entry) {
    if (entry.kind == glslKind) {
        if (!hardware.shaderObjects) return true;
        if (entry.glslFragmentShader != 0 && entry.fragmentLength != 0) {
            if (!compileGlsl(entry, entry.glslFragmentShader, entry.fragmentSource, "Fragment Shader Error:"))
                return false;
            entry.fragmentLength = 0;
        }
        if (entry.glslVertexShader != 0 && entry.vertexLength != 0) {
            if (!compileGlsl(entry, entry.glslVertexShader, entry.vertexSource, "Vertex Shader Error:")) return false;
            entry.vertexLength = 0;
        }
        glLinkProgramARB(entry.glslProgram);
        rendererLog().write(infoLog(entry.glslProgram));
        return true;
    }
    if (entry.target == GL_VERTEX_PROGRAM_ARB) {
        if (!hardware.vertexProgram) return false;
        glProgramStringARB(GL_VERTEX_PROGRAM_ARB, GL_PROGRAM_FORMAT_ASCII_ARB, entry.vertexLength,
                           entry.vertexSource.data());
    } else if (entry.target == GL_FRAGMENT_PROGRAM_ARB) {
        if (!hardware.fragmentProgram) return false;
        glProgramStringARB(GL_FRAGMENT_PROGRAM_ARB, GL_PROGRAM_FORMAT_ASCII_ARB, entry.fragmentLength,
                           entry.fragmentSource.data());
    }
    const GLubyte* error = glGetString(GL_PROGRAM_ERROR_STRING_ARB);
    if (error == nullptr || *error == 0) return true;
    rendererLog().write("[Shader][ERROR] " + String(reinterpret_cast<const char*>(error)));
    kindFlag(entry.target) = false;
    if (hardware.shaderObjects) glUseProgramObjectARB(0);
    glDisable(GL_FRAGMENT_PROGRAM_ARB);
    glDisable(GL_VERTEX_PROGRAM_ARB);
    rendererLog().write("[Shader] Shaders Disabled");
    return false;
}

void Shader::set(int index) {
    if (index == -1) {
        rendererLog().write("Shader error, no shader");
        return;
    }
    const ShaderData& entry = programs[index];
    if (entry.kind == glslKind) {
        if (hardware.shaderObjects) glRec::UseProgramObjectARB(entry.glslProgram);
        return;
    }
    glRec::Enable(entry.target);
    glRec::BindProgramARB(entry.target, entry.arbProgram);
}

bool Shader::reset() {
    if (hardware.shaderObjects) glRec::UseProgramObjectARB(0);
    glRec::Disable(GL_FRAGMENT_PROGRAM_ARB);
    glRec::Disable(GL_VERTEX_PROGRAM_ARB);
    return true;
}

void Shader::localParameterFragment(unsigned int index, FloatVector4d v) {
    parameter(GL_FRAGMENT_PROGRAM_ARB, index, v.x, v.y, v.z, v.w);
}
void Shader::localParameterFragment(unsigned int index, double a, double b, double c, double d) {
    const double p[4] = {a, b, c, d};
    parameter(GL_FRAGMENT_PROGRAM_ARB, index, p);
}
void Shader::localParameterFragment(unsigned int index, FloatVector3d v) {
    parameter(GL_FRAGMENT_PROGRAM_ARB, index, v.x, v.y, v.z, 0);
}
void Shader::localParameterFragment(unsigned int index, float f) {
    parameter(GL_FRAGMENT_PROGRAM_ARB, index, f, f, f, f);
}
void Shader::localParameterFragment(unsigned int index, const double* p) {
    parameter(GL_FRAGMENT_PROGRAM_ARB, index, p);
}
void Shader::localParameterVertex(unsigned int index, FloatVector4d v) {
    parameter(GL_VERTEX_PROGRAM_ARB, index, v.x, v.y, v.z, v.w);
}
void Shader::localParameterVertex(unsigned int index, double a, double b, double c, double d) {
    const double p[4] = {a, b, c, d};
    parameter(GL_VERTEX_PROGRAM_ARB, index, p);
}
void Shader::localParameterVertex(unsigned int index, FloatVector3d v) {
    parameter(GL_VERTEX_PROGRAM_ARB, index, v.x, v.y, v.z, 0);
}
void Shader::localParameterVertex(unsigned int index, float f) { parameter(GL_VERTEX_PROGRAM_ARB, index, f, f, f, f); }
void Shader::localParameterVertex(unsigned int index, const double* p) { parameter(GL_VERTEX_PROGRAM_ARB, index, p); }

bool Shader::reload(String text) {
    if (!os()->fileExists(Path(text))) text = "../tools/" + text;
    rendererLog().write("reload shader " + text);
    ShaderData* entry = findByPath(programs, text);
    if (!entry) {
        console()->write("shader '" + text + "' not found");
        return false;
    }
    if (entry->kind == glslKind) return reloadGlsl(*entry);
    bool reloaded =
        entry->target == GL_FRAGMENT_PROGRAM_ARB ? reloadFragmentFile(Path(text)) : reloadVertexFile(Path(text));
    rebuildLists();
    return reloaded;
}

// The file read again into the same shader object, compiled, and the same
// program object linked again, so the index and every binding stay valid.
bool Shader::reloadGlsl(ShaderData& entry) {
    if (!readSource(entry, entry.target == GL_FRAGMENT_SHADER_ARB, entry.path.getAbsolute())) return false;
    return uploadShader(entry);
}

bool Shader::reloadFragmentFile(Path path) { return reloadArb(path, GL_FRAGMENT_PROGRAM_ARB); }

bool Shader::reloadVertexFile(Path path) { return reloadArb(path, GL_VERTEX_PROGRAM_ARB); }

bool Shader::reloadArb(Path path, GLenum target) {
    bool fragment = target == GL_FRAGMENT_PROGRAM_ARB;
    if (!kindFlag(target)) return true;
    path = searchReload(path);
    rendererLog().write((fragment ? "reload fragment shader " : "reload vertex shader ") + path.getRelative());
    ShaderData* entry = findByPath(programs, path.getRelative());
    if (!entry) {
        console()->write("shader '" + path.getRelative() + "' not found");
        return false;
    }
    entry->target = target;
    entry->kind = arbKind;
    createShader(*entry);
    if (!readSource(*entry, fragment, path.getAbsolute())) return false;
    uploadShader(*entry);
    return true;
}
