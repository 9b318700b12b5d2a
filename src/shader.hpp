#pragma once

// The GPU-program manager: the one place where the engine makes GPU programs.
// Assembly programs (ARB vertex and fragment programs) and GLSL shaders are
// loaded from files or text into entries that are never removed, so a
// program's index stays valid for the life of the process; -1 means none.
// Draw code binds by index, sets local parameters of the bound assembly
// programs and unbinds everything with reset. Messages go to the renderer log;
// those for script authors to the console. An assembly program whose text
// was compiled before (the same file added twice) shares the program that
// text made, and with it the local parameters, instead of being compiled
// again: draw code sets the parameters after binding anyway.

#include <map>
#include <string>
#include <utility>

#include "gl.hpp"

#include "Containers.hpp"
#include "HelperLibString.hpp"
#include "Types.hpp"
#include "os.h"

// The largest program file read: an assembly program is limited to some
// thousands of instructions (Mesa allows 16384) of a few dozen bytes each,
// so a file of a megabyte is far past any program a card runs.
const size_t programFileLimit = size_t(1) << 20;

// One program: an assembly program (kind 1) or a GLSL program object with
// one shader (kind 2).
struct ShaderData {
    GLuint arbProgram = 0;
    String fragmentSource;  // as read, no terminating NUL counted
    String vertexSource;
    int fragmentLength = 0;  // bytes of fragmentSource; 0 once GLSL text has compiled
    int vertexLength = 0;
    GLenum target =
        0;         // GL_FRAGMENT_PROGRAM_ARB, GL_VERTEX_PROGRAM_ARB, GL_FRAGMENT_SHADER_ARB or GL_VERTEX_SHADER_ARB
    Path path;     // where the file was found; empty for a program made from text
    int kind = 0;  // 1 assembly, 2 GLSL
    GLhandleARB glslProgram = 0;
    GLhandleARB glslVertexShader = 0;
    GLhandleARB glslFragmentShader = 0;
    // Whether the entry holds a program that works: assembly text the driver
    // took, a GLSL program that linked. Drawing through one that does not is
    // an invalid operation, so set binds none for it.
    bool loaded = false;
};

class Shader {
public:
    enum Kind { arbKind = 1, glslKind = 2 };

    Array<ShaderData> programs;

    // A ".fp" or ".glf" file, looked for at the path in the resource folder,
    // then in the tools folders (toolsAsset); one found nowhere is opened as
    // "../../tools/" + path, and said once with the places searched.
    // expectedDigest is empty or the file's MD5 in lower-case hex; a
    // difference is logged, nothing more.
    int addFragmentFile(Path path, String expectedDigest);
    // A ".vp" or ".glv" file, the same way.
    int addVertexFile(Path path, String expectedDigest);
    // An assembly fragment program from its text.
    int addFragment(String text);

    // Binds the program at an index an add returned (not range-checked); -1
    // is logged the first time only, and an entry whose program did not load
    // turns its kind of program off instead. The other kind's binding is left
    // as it is.
    void set(int index);
    bool noProgramReported = false;
    // Unbinds every program; always true.
    bool reset();

    // Local parameter index of whatever is bound to the fragment (vertex)
    // program target; each does nothing while that kind is unavailable.
    void localParameterFragment(unsigned int index, FloatVector4d v);
    void localParameterFragment(unsigned int index, double a, double b, double c, double d);
    void localParameterFragment(unsigned int index, FloatVector3d v);  // w = 0
    void localParameterFragment(unsigned int index, float f);          // (f, f, f, f)
    void localParameterFragment(unsigned int index, const double* p);
    void localParameterVertex(unsigned int index, FloatVector4d v);
    void localParameterVertex(unsigned int index, double a, double b, double c, double d);
    void localParameterVertex(unsigned int index, FloatVector3d v);
    void localParameterVertex(unsigned int index, float f);
    void localParameterVertex(unsigned int index, const double* p);

    // Loads the file of the loaded program with that path again (the Lua
    // shader.reload). Assembly reloads mark the static display list for
    // rebuilding. False when no entry has the path or the reload failed.
    bool reload(String path);
    // Reload an entry as an assembly fragment (vertex) program.
    bool reloadFragmentFile(Path path);
    bool reloadVertexFile(Path path);

    // The GL objects of an entry; a new assembly program stays bound to its target.
    void createShader(ShaderData& entry);
    // Hands the entry's text to GL. An assembly program that reports anything
    // at all switches its kind off for the run.
    bool uploadShader(ShaderData& entry);

    // Registers the Lua table shader; always true.
    static bool scriptInit();

private:
    // Appends a fresh entry and returns its index.
    int append();
    // The rest of an add once the entry is typed: store the path, make the
    // GL objects, read the file, test its digest, upload.
    int loadFile(int index, const Path& given, const Path& path, const String& expectedDigest, bool fragment);
    // A file reload that makes the entry an assembly program of that target.
    bool reloadArb(Path path, GLenum target);
    // What an assembly text that does not load brings about: the driver's
    // message logged, that kind of program off for the run, none bound.
    void switchOff(GLenum target, const String& message);
    bool reloadGlsl(ShaderData& entry);
    bool compileGlsl(ShaderData& entry, GLhandleARB shader, const String& source, const char* errorLabel);
    // Before a reload frees the entry's program for its new text: the other
    // entries that shared it get a program of their own.
    void letGoOfCompiledText(ShaderData& entry);
    // Gives an assembly entry, whose text is read and whose program name is
    // fresh, the program an earlier upload made of the same text for the same
    // target, bound as an upload leaves it; false when there is none.
    bool shareCompiled(ShaderData& entry);
    // The assembly programs uploaded without an error, by target and text.
    std::map<std::pair<GLenum, std::string>, GLuint> compiledArb;
};
extern Shader shader;
// Reloads of a program from its file (Shader::reload) since start: the scene
// pass compiles its static display list again after one, as the list may have
// recorded the program.
extern unsigned long programReloads;
