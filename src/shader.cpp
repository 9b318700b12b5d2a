#include "shader.hpp"

#include <cstdio>
#include <cstring>
#include <memory>

#include "GlRecording.hpp"
#include "Log.hpp"
#include "MacOs.hpp"
#include "ScriptConsole.hpp"
#include "hardware.hpp"
#include "md5.hpp"
#include "toolsAsset.hpp"

Shader shader;
unsigned long programReloads = 0;

namespace {

LogFile& rendererLog() { return logs()[logRenderer]; }

bool isAbsolute(const Path& path) { return path.set() && path.getRelative().empty(); }

// Where a program file is: at the path in the resource folder, else in the
// tools folders (toolsAsset). One found nowhere becomes missingPrefix + path:
// the adds log and open "../../tools/" + path, the reloads look for
// "../tools/" + path, which no entry has.
Path searchProgram(const Path& given, const char* missingPrefix) {
    Path found;
    if (isAbsolute(given)) return given;
    if (findToolsAsset(given.getRelative(), found, ToolsAssetOrder::resourceFolderFirst)) return found;
    return Path(missingPrefix + given.getRelative());
}

// Said once, in the renderer log and on the console, for a program file that
// is in none of the places searched.
void reportMissing(const Path& given) {
    String places;
    const Array<Path> searched = isAbsolute(given)
                                     ? Array<Path>{given}
                                     : toolsAssetPlaces(given.getRelative(), ToolsAssetOrder::resourceFolderFirst);
    for (const Path& place : searched) places += (places.empty() ? "" : ", ") + place.getAbsolute();
    const String message = "GPU program '" + shownPath(given) + "' not found in " + places;
    rendererLog().write(message);
    console()->write(message);
}

// The whole file, or false when it cannot be opened or is past the size
// limit (with a console line).
bool readWhole(const String& absolute, String& into) {
    FILE* file = openToRead(absolute);
    if (!file) return false;
    long size = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) size = std::ftell(file);
    std::rewind(file);
    if (size < 0 || static_cast<unsigned long>(size) > programFileLimit) {
        console()->write("shader file '" + absolute + "' is larger than " + String(static_cast<int>(programFileLimit)) +
                         " bytes: not read");
        std::fclose(file);
        return false;
    }
    String content(static_cast<size_t>(size), '\0');
    content.resize(std::fread(&content[0], 1, content.size(), file));
    std::fclose(file);
    into = std::move(content);
    return true;
}

// The entry's fragment or vertex text, with its length.
void keepSource(ShaderData& entry, bool fragment, String text) {
    (fragment ? entry.fragmentLength : entry.vertexLength) = static_cast<int>(text.size());
    (fragment ? entry.fragmentSource : entry.vertexSource) = std::move(text);
}

// The whole file as the entry's fragment or vertex text.
bool readSource(ShaderData& entry, bool fragment, const String& absolute) {
    String text;
    if (!readWhole(absolute, text)) return false;
    keepSource(entry, fragment, std::move(text));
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

// The first entry that came from a file with this path text, relative or
// absolute alike; programs made from text have no path and are never found.
ShaderData* findByPath(Array<ShaderData>& programs, const Path& path) {
    for (ShaderData& entry : programs)
        if (entry.path.set() && entry.path == path) return &entry;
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

// An assembly entry's text: the fragment or the vertex text by its target.
const String& arbText(const ShaderData& entry) {
    return entry.target == GL_FRAGMENT_PROGRAM_ARB ? entry.fragmentSource : entry.vertexSource;
}

// Loads text into the program bound to target: the driver's message, empty
// when it took the text without one. A text that does not load also raises
// GL's invalid-operation flag; that flag is this answer, taken here, and no
// fault of the pass that asked for the program.
String loadArbText(GLenum target, const String& text) {
    glProgramStringARB(target, GL_PROGRAM_FORMAT_ASCII_ARB, static_cast<GLsizei>(text.size()), text.data());
    GLint position = -1;
    glGetIntegerv(GL_PROGRAM_ERROR_POSITION_ARB, &position);
    if (position != -1) glGetError();
    const GLubyte* message = glGetString(GL_PROGRAM_ERROR_STRING_ARB);
    return message ? String(reinterpret_cast<const char*>(message)) : String();
}

// The message of text loaded into a program object that is deleted again.
String tryArbText(GLenum target, const String& text) {
    GLuint trial = 0;
    glGenProgramsARB(1, &trial);
    glBindProgramARB(target, trial);
    const String message = loadArbText(target, text);
    glDeleteProgramsARB(1, &trial);
    return message;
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

int Shader::addFragmentFile(Path given, String expectedDigest) {
    const Path path = searchProgram(given, "../../tools/");
    rendererLog().write("adding fragment shader " + shownPath(path));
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
    return loadFile(index, given, path, expectedDigest, true);
}

int Shader::addVertexFile(Path given, String expectedDigest) {
    if (!hardware.vertexProgram) return -1;
    const Path path = searchProgram(given, "../../tools/");
    rendererLog().write("adding vertex shader " + shownPath(path));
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
    return loadFile(index, given, path, expectedDigest, false);
}

int Shader::loadFile(int index, const Path& given, const Path& path, const String& expectedDigest, bool fragment) {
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
        if (!os()->fileExists(path)) reportMissing(given);
        return -1;
    }
    if (!expectedDigest.empty())
        testDigest(fragment ? entry.fragmentSource : entry.vertexSource, expectedDigest, absolute);
    if (!shareCompiled(entry)) uploadShader(entry);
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
    if (!shareCompiled(entry)) uploadShader(entry);
    return index;
}

bool Shader::shareCompiled(ShaderData& entry) {
    if (entry.kind != arbKind || entry.arbProgram == 0) return false;
    const auto compiled = compiledArb.find({entry.target, arbText(entry)});
    if (compiled == compiledArb.end()) return false;
    // The name createShader made is not used by anything yet.
    glDeleteProgramsARB(1, &entry.arbProgram);
    entry.arbProgram = compiled->second;
    entry.loaded = true;
    glBindProgramARB(entry.target, entry.arbProgram);
    return true;
}

// Before a reload gives the entry new text under its name: the name no longer
// stands for its old text, and other entries that shared it for that text get
// a program of their own (one for all of them).
void Shader::letGoOfCompiledText(ShaderData& entry) {
    const GLuint name = entry.arbProgram;
    for (auto compiled = compiledArb.begin(); compiled != compiledArb.end();)
        compiled = compiled->second == name ? compiledArb.erase(compiled) : std::next(compiled);
    for (ShaderData& other : programs) {
        if (&other == &entry || other.arbProgram != name) continue;
        other.arbProgram = 0;
        createShader(other);
        if (!shareCompiled(other)) uploadShader(other);
    }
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
    // A reload keeps the entry's program name, which it has freed for a new
    // object: binding it makes that object.
    if (entry.arbProgram == 0) glGenProgramsARB(1, &entry.arbProgram);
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
        GLint linked = 0;
        glGetObjectParameterivARB(entry.glslProgram, GL_OBJECT_LINK_STATUS_ARB, &linked);
        entry.loaded = linked != 0;
        return true;
    }
    if (entry.target != GL_VERTEX_PROGRAM_ARB && entry.target != GL_FRAGMENT_PROGRAM_ARB) return false;
    if (!kindFlag(entry.target)) return false;
    const String& text = arbText(entry);
    const String message = loadArbText(entry.target, text);
    entry.loaded = message.empty();
    if (entry.loaded) {
        compiledArb[{entry.target, text}] = entry.arbProgram;
        return true;
    }
    switchOff(entry.target, message);
    return false;
}

void Shader::switchOff(GLenum target, const String& message) {
    rendererLog().write("[Shader][ERROR] " + message);
    kindFlag(target) = false;
    if (hardware.shaderObjects) glUseProgramObjectARB(0);
    glDisable(GL_FRAGMENT_PROGRAM_ARB);
    glDisable(GL_VERTEX_PROGRAM_ARB);
    rendererLog().write("[Shader] Shaders Disabled");
}

void Shader::set(int index) {
    if (index == -1) {
        // Said once: draw code asks for a program that failed to load on
        // every object of every frame.
        if (!noProgramReported) rendererLog().write("Shader error, no shader");
        noProgramReported = true;
        return;
    }
    const ShaderData& entry = programs[index];
    if (entry.kind == glslKind) {
        if (hardware.shaderObjects) glRec::UseProgramObjectARB(entry.loaded ? entry.glslProgram : 0);
        return;
    }
    if (!entry.loaded) {
        glRec::Disable(entry.target);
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
    const Path path = searchProgram(Path(text), "../tools/");
    rendererLog().write("reload shader " + shownPath(path));
    ShaderData* entry = findByPath(programs, path);
    if (!entry) {
        console()->write("shader '" + shownPath(path) + "' not found");
        return false;
    }
    if (entry->kind == glslKind) return reloadGlsl(*entry);
    bool reloaded = entry->target == GL_FRAGMENT_PROGRAM_ARB ? reloadFragmentFile(path) : reloadVertexFile(path);
    ++programReloads;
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
    path = searchProgram(path, "../tools/");
    rendererLog().write((fragment ? "reload fragment shader " : "reload vertex shader ") + shownPath(path));
    ShaderData* entry = findByPath(programs, path);
    if (!entry) {
        console()->write("shader '" + shownPath(path) + "' not found");
        return false;
    }
    // A file that cannot be read leaves the program as it was.
    String text;
    if (!readWhole(path.getAbsolute(), text)) return false;
    // The new text goes into a program object of its own. A driver keeps what
    // it worked out from a program's text (which texture units it samples)
    // with the object, and Mesa, given a text that samples other units in the
    // same object, drew the next frame with the old units and crashed. The
    // entry keeps its name, which names the new object once bound again, so
    // lists and callers that hold it stay good; a name of the other target
    // goes for a new one.
    if (entry->arbProgram != 0) {
        const bool sameTarget = entry->target == target && entry->kind == arbKind;
        // Tried first: a text that does not load switches its kind off and
        // leaves the entry with the program and text it had, as lists that
        // hold its name may draw it still.
        if (sameTarget) {
            const String message = tryArbText(target, text);
            if (!message.empty()) {
                switchOff(target, message);
                return true;
            }
        }
        letGoOfCompiledText(*entry);
        glDeleteProgramsARB(1, &entry->arbProgram);
        if (!sameTarget) entry->arbProgram = 0;
    }
    entry->target = target;
    entry->kind = arbKind;
    keepSource(*entry, fragment, std::move(text));
    createShader(*entry);
    uploadShader(*entry);
    return true;
}
