// The GPU-program manager on Mesa: programs from files and text drawn into
// the window, reloaded from Lua, the file search, the failure paths, the
// local parameters; and the Lua gl table's triangles.

#include <gtest/gtest.h>
#include "gl.hpp"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "LuaGl.hpp"
#include "ResourceFolder.hpp"
#include "draw.hpp"
#include "hardware.hpp"
#include "md5.hpp"
#include "overlay_gl_support.hpp"
#include "script_test_support.hpp"
#include "shader.hpp"

namespace {

// Each colour comes once as ARB assembly and once as GLSL, so a test can swap red for green in the
// same file and tell from the drawn pixel which text is in use. The constants ignore the vertex
// colour, so a program that really runs hides the blue that drawQuad sets.
const char* redProgram = "!!ARBfp1.0\nMOV result.color, {1, 0, 0, 1};\nEND\n";
const char* greenProgram = "!!ARBfp1.0\nMOV result.color, {0, 1, 0, 1};\nEND\n";
const char* redGlsl = "void main() { gl_FragColor = vec4(1.0, 0.0, 0.0, 1.0); }\n";
const char* greenGlsl = "void main() { gl_FragColor = vec4(0.0, 1.0, 0.0, 1.0); }\n";

// The margins of 15 leave room for rounding in the framebuffer, yet the quad's own blue and the
// black background fail both tests.
bool red(overlaygl::Rgb p) { return p.r > 240 && p.g < 15 && p.b < 15; }
bool green(overlaygl::Rgb p) { return p.r < 15 && p.g > 240 && p.b < 15; }

// A window, the driver's program flags, the Lua tables, and a resource
// folder root/a/b/game with its tools folders ../tools and ../../tools.
class ShaderGl : public ::testing::Test {
protected:
    // Leaves early when there is no display or a program kind is missing. Both exits come before
    // root is set, and TearDown uses that to tell whether there is anything to undo.
    void SetUp() override {
        if (!overlaygl::openWindow()) GTEST_SKIP() << "no display";
        scripttest::host();
        Shader::scriptInit();
        LuaGl::scriptInit();
        programFlags.reset(new overlaygl::DriverProgramFlags);
        // The tests clear these flags or make loads fail that clear them, so each test must begin
        // with all three kinds on.
        ASSERT_TRUE(hardware.fragmentProgram && hardware.vertexProgram && hardware.shaderObjects);

        root = scripttest::scratchFolder("orrery-shader");
        std::filesystem::create_directories(root + "/a/b/game");
        std::filesystem::create_directories(root + "/a/b/tools");
        std::filesystem::create_directories(root + "/a/tools");
        // The old base is kept before it is replaced. From here relative program names resolve
        // inside the scratch folder.
        savedBase = os()->resourceBase;
        os()->resourceBase = game();
        // Last step of the set-up: several tests compare the whole console with an exact list, so
        // earlier messages must be gone.
        scripttest::clearConsole();
    }
    void TearDown() override {
        // With root empty SetUp stopped early and savedBase was not filled; going on would
        // overwrite the resource base with an empty string.
        if (root.empty()) return;
        shader.reset();
        os()->resourceBase = savedBase;
        programFlags.reset();
    }

    // The trailing slash matters: write() and the expected messages append a file name directly to
    // this.
    std::string game() const { return root + "/a/b/game/"; }
    void write(const std::string& relative, const std::string& text) const {
        scripttest::writeFile(game() + relative, text);
    }

    // Identity matrices, no depth test, lighting, blending, culling or texture; the window black.
    static void clearToPlainState() {
        // With both matrices the identity, coordinates from -1 to 1 span the viewport. The bound
        // program is left alone here, so a shader.set made before drawQuad still applies to the
        // quad.
        glViewport(0, 0, overlaygl::windowWidth, overlaygl::windowHeight);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_LIGHTING);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glDisable(GL_TEXTURE_2D);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    // The window filled by one quad through whatever programs are bound; the centre's colour.
    static overlaygl::Rgb drawQuad() {
        clearToPlainState();
        // Blue is neither of the programs' colours, so a blue centre means that the quad was drawn
        // without a fragment program.
        glColor4f(0, 0, 1, 1);
        glBegin(GL_QUADS);
        glVertex2f(-1, -1);
        glVertex2f(1, -1);
        glVertex2f(1, 1);
        glVertex2f(-1, 1);
        glEnd();
        return overlaygl::pixel(overlaygl::windowWidth / 2, overlaygl::windowHeight / 2);
    }

    std::string root;
    std::string savedBase;
    std::unique_ptr<overlaygl::DriverProgramFlags> programFlags;
};

// Copies the texts in the order they were posted and leaves the console as it is; a caller that
// wants only new messages clears it first.
std::vector<std::string> consoleTexts() {
    std::vector<std::string> texts;
    for (const ConsoleMessage& m : console()->messages) texts.push_back(m.text);
    return texts;
}

// Follows one assembly program from file to pixel, then rewrites the file and reloads it through
// Lua. The entry's index and its GL name must both survive, so that whoever holds either one gets
// the new program.
TEST_F(ShaderGl, FragmentProgramDrawsAndReloadsFromLua) {
    write("reloaded.fp", redProgram);
    int index = shader.addFragmentFile(Path("reloaded.fp"), "");
    ASSERT_GE(index, 0);
    shader.set(index);
    EXPECT_TRUE(red(drawQuad()));

    write("reloaded.fp", greenProgram);
    // The counter, the log tail and the name are taken after the add and before the reload, so the
    // checks below see the effect of the reload alone.
    const unsigned long reloads = programReloads;
    overlaygl::RendererLogTail log;
    const GLuint name = shader.programs[index].arbProgram;
    ASSERT_TRUE(script()->run("shader.reload('reloaded.fp')"));
    EXPECT_EQ(programReloads, reloads + 1) << "the static display list is due again";
    EXPECT_EQ(shader.programs[index].arbProgram, name) << "the program keeps its name";
    // Bound again, so that the drawing does not depend on what the reload left bound.
    shader.set(index);
    EXPECT_TRUE(green(drawQuad()));
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{"reload shader reloaded.fp", "reload fragment shader reloaded.fp"}));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A program file past the size limit is not read: its console line, and the
// add fails as for a file that cannot be opened.
TEST_F(ShaderGl, AProgramFilePastTheSizeLimitIsNotRead) {
    // One byte past the limit: 1048577 bytes against the 1048576 that the message names.
    write("huge.fp", std::string(programFileLimit + 1, '#'));
    EXPECT_EQ(shader.addFragmentFile(Path("huge.fp"), ""), -1);
    EXPECT_EQ(scripttest::lastMessage(), "shader file '" + game() + "huge.fp' is larger than 1048576 bytes: not read");
    // In ARB assembly # starts a comment that runs to the end of the line. The padding is
    // therefore part of a comment, and the newline that opens tail ends it before the MOV.
    const std::string head = "!!ARBfp1.0\n#", tail = "\nMOV result.color, {1, 0, 0, 1};\nEND\n";
    // Exactly at the limit: head is 12 bytes and tail 37, so 1048576 - 49 = 1048527 spaces go
    // between them. This file must load, which fixes the limit as inclusive.
    write("limit.fp", head + std::string(programFileLimit - head.size() - tail.size(), ' ') + tail);
    const int index = shader.addFragmentFile(Path("limit.fp"), "");
    ASSERT_GE(index, 0);
    EXPECT_EQ(shader.programs[index].fragmentSource.size(), programFileLimit);
}

// The GLSL counterpart of the assembly reload: the program object's handle has to stay the same
// while its shader text changes. The second half adds a text that does not compile and looks at
// the log.
TEST_F(ShaderGl, GlslProgramReloadsIntoTheSameProgramObject) {
    write("reloaded.glf", redGlsl);
    int index = shader.addFragmentFile(Path("reloaded.glf"), "");
    ASSERT_GE(index, 0);
    GLhandleARB program = shader.programs[index].glslProgram;
    shader.set(index);
    EXPECT_TRUE(red(drawQuad()));

    write("reloaded.glf", greenGlsl);
    EXPECT_TRUE(shader.reload("reloaded.glf"));
    EXPECT_EQ(shader.programs[index].glslProgram, program);
    EXPECT_TRUE(hardware.fragmentProgram) << "GLSL text never reaches the assembly upload";
    shader.set(index);
    EXPECT_TRUE(green(drawQuad()));

    overlaygl::RendererLogTail log;
    write("bad.glf", "void main() { gl_FragColor = nonsense; }\n");
    // A compile failure still yields an index; the add answers -1 when a file is not found, not
    // when its text is bad.
    EXPECT_GE(shader.addFragmentFile(Path("bad.glf"), ""), 0);
    std::vector<std::string> lines = log.lines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[1].rfind("Fragment Shader Error:", 0), 0u);
    // Accepts the driver's text either on the error line or on lines after it. The prefix has 22
    // characters: a bare prefix as the second and last line gives 22 + 2, which is not greater
    // than 24, while one more character or one more line passes.
    EXPECT_GT(lines[1].size() + lines.size(), std::string("Fragment Shader Error:").size() + 2)
        << "the info log follows";
}

// Where an add looks, what it logs and opens, and what a reload finds: the
// resource folder, ../tools, ../../tools, then the tools folder beside the
// program (the engine case game-anywhere finds the engine's own there); a
// program found nowhere is said once, with the places searched.
TEST_F(ShaderGl, FileSearch) {
    write("here.fp", redProgram);
    scripttest::writeFile(root + "/a/b/tools/near.fp", redProgram);
    scripttest::writeFile(root + "/a/tools/far.fp", redProgram);
    // Used below as a plain prefix to "none.fp", so it has to end in a separator.
    const std::string own = programToolsFolder();
    ASSERT_FALSE(own.empty());
    // given is the name passed to the add, logged the path at which the search ended. For a file
    // found nowhere that is the last place relative to the resource folder, ../../tools, and not
    // the folder beside the program.
    struct Case {
        std::string given;
        std::string logged;
        bool loads;
    } cases[] = {
        {"here.fp", "here.fp", true},
        {"near.fp", "../tools/near.fp", true},
        {"far.fp", "../../tools/far.fp", true},
        {"none.fp", "../../tools/none.fp", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        overlaygl::RendererLogTail log;
        scripttest::clearConsole();
        // The programs of earlier tests may still be in the list, so indices are compared with its
        // size at this moment and not with fixed numbers.
        size_t before = shader.programs.size();
        int index = shader.addFragmentFile(Path(c.given), "");
        EXPECT_EQ(shader.programs.size(), before + 1) << "an index is used up either way";
        std::vector<std::string> expected = {"adding fragment shader " + c.logged};
        if (c.loads) {
            EXPECT_EQ(index, static_cast<int>(before));
            // The entry stores the place where the file was found, not the name that was asked
            // for: near.fp is kept as ../tools/near.fp.
            EXPECT_EQ(shader.programs[index].path.getRelative(), c.logged);
            EXPECT_TRUE(consoleTexts().empty());
        } else {
            EXPECT_EQ(index, -1);
            // The four places stand in the order in which they are searched, and the same sentence
            // is expected in the log and once on the console.
            const std::string missing = "GPU program 'none.fp' not found in " + game() + "none.fp, " + game() +
                                        "../tools/none.fp, " + game() + "../../tools/none.fp, " + own + "none.fp";
            expected.push_back("Could not open file '" + game() + c.logged + "'");
            expected.push_back(missing);
            EXPECT_EQ(consoleTexts(), std::vector<std::string>{missing});
        }
        EXPECT_EQ(log.lines(), expected);
        // Cleared again so that what is read after the reload comes from the reload only.
        scripttest::clearConsole();
        // Reload takes the short name too: "far.fp" has to reach the entry stored as
        // ../../tools/far.fp.
        EXPECT_EQ(shader.reload(c.given), c.loads);
        if (!c.loads) {
            // The message names the ../tools form of the file, not the name that was given.
            EXPECT_EQ(consoleTexts(),
                      (std::vector<std::string>{std::string("shader '../tools/") + c.given + "' not found"}));
        }
    }
    overlaygl::RendererLogTail log;
    // The file exists and holds valid GLSL, so the refusal can only come from its extension, which
    // is matched by case: glf loads elsewhere in these tests, GLF does not.
    write("upper.GLF", redGlsl);
    EXPECT_EQ(shader.addFragmentFile(Path("upper.GLF"), ""), -1);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"adding fragment shader upper.GLF", "Bad file type GLF"}));
}

// With a kind's hardware flag off, an add has to refuse before it takes an index. This differs
// from a missing file, which uses one up.
TEST_F(ShaderGl, MissingProgramKinds) {
    write("here.fp", redProgram);
    write("here.vp", "!!ARBvp1.0\nMOV result.position, vertex.position;\nEND\n");
    hardware.fragmentProgram = false;
    hardware.vertexProgram = false;
    overlaygl::RendererLogTail log;
    size_t before = shader.programs.size();
    EXPECT_EQ(shader.addFragmentFile(Path("here.fp"), ""), -1);
    EXPECT_EQ(shader.addFragment(redProgram), -1);
    EXPECT_EQ(shader.addVertexFile(Path("here.vp"), ""), -1);
    EXPECT_EQ(shader.programs.size(), before);
    // All four lines come from the two fragment adds. The vertex add with vertexProgram off
    // returns -1 without logging anything.
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{"adding fragment shader here.fp", "No support for fragment programs",
                                        "adding fragment shader from code", "No support for fragment programs"}));
    // Vertex programs are on again while shader objects are off, so the .glv file gets as far as
    // its "adding" line and is then refused for being GLSL.
    hardware.vertexProgram = true;
    hardware.shaderObjects = false;
    write("here.glv", "void main() { gl_Position = ftransform(); }\n");
    // A fresh tail, so that the four lines above are not counted again.
    overlaygl::RendererLogTail glslLog;
    EXPECT_EQ(shader.addVertexFile(Path("here.glv"), ""), -1);
    EXPECT_EQ(glslLog.lines(),
              (std::vector<std::string>{"adding vertex shader here.glv", "No support for glsl vertex programs"}));
}

// One assembly text that the driver rejects turns off all further fragment assembly, while vertex
// programs stay on. The failed entry itself keeps an index.
TEST_F(ShaderGl, UploadErrorSwitchesTheKindOff) {
    // NOSUCH is no ARB instruction, so the driver reports a syntax error at upload.
    write("broken.fp", "!!ARBfp1.0\nNOSUCH result.color, {1, 0, 0, 1};\nEND\n");
    overlaygl::RendererLogTail log;
    EXPECT_GE(shader.addFragmentFile(Path("broken.fp"), ""), 0);
    std::vector<std::string> lines = log.lines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[1].rfind("[Shader][ERROR] ", 0), 0u);
    // Only the presence of a message after the prefix is checked, since its wording belongs to the
    // driver.
    EXPECT_GT(lines[1].size(), std::string("[Shader][ERROR] ").size());
    EXPECT_EQ(lines.back(), "[Shader] Shaders Disabled");
    EXPECT_FALSE(hardware.fragmentProgram);
    EXPECT_TRUE(hardware.vertexProgram);
    EXPECT_FALSE(glIsEnabled(GL_FRAGMENT_PROGRAM_ARB));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "the failed load's error is the add's answer";
    // This text is valid and would load with the flag on; the -1 shows that the flag alone stops
    // it.
    write("afterBroken.fp", redProgram);
    EXPECT_EQ(shader.addFragmentFile(Path("afterBroken.fp"), ""), -1);
}

// Binding an entry whose program did not load (assembly text with a syntax
// error, GLSL that does not compile) binds none: what is drawn next is drawn
// without a program, and GL is left without an error.
TEST_F(ShaderGl, AProgramThatDidNotLoadBindsNone) {
    // The extension picks the route: .fp goes through the assembly upload, .glf through the GLSL
    // compiler.
    struct Case {
        const char* file;
        const char* text;
    } cases[] = {
        {"unloaded.fp", "!!ARBfp1.0\nNOSUCH result.color, {1, 0, 0, 1};\nEND\n"},
        {"unloaded.glf", "void main() { gl_FragColor = nothing; }\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // A failed assembly load clears the fragment flag, so each round takes flags of its own
        // and does not inherit the state of the round before.
        overlaygl::DriverProgramFlags flags;
        write(c.file, c.text);
        const int index = shader.addFragmentFile(Path(c.file), "");
        ASSERT_GE(index, 0);
        // Starts from no program, so a red or green left bound earlier cannot be mistaken for the
        // result of set().
        shader.reset();
        shader.set(index);
        const overlaygl::Rgb p = drawQuad();
        EXPECT_TRUE(p.r < 15 && p.g < 15 && p.b > 240) << "the quad's own blue";
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

// A reload whose text does not load switches the kind off as an add does, and
// leaves the entry the program and the text it had: a list or a caller that
// binds its name still draws the old program, and GL is left without an error.
TEST_F(ShaderGl, AReloadThatDoesNotLoadLeavesTheProgramAsItWas) {
    write("kept.fp", redProgram);
    const int index = shader.addFragmentFile(Path("kept.fp"), "");
    ASSERT_GE(index, 0);
    const GLuint name = shader.programs[index].arbProgram;
    write("kept.fp", "!!ARBfp1.0\nNOSUCH result.color, {0, 1, 0, 1};\nEND\n");
    overlaygl::RendererLogTail log;
    // True means that an entry of that path was found, not that its new text loaded; the failure
    // shows in the log and in the hardware flag.
    EXPECT_TRUE(shader.reload("kept.fp"));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    const std::vector<std::string> lines = log.lines();
    // The four are the two reload lines, the error and the closing "Shaders Disabled"; the
    // driver's message may add more between the last two.
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[1], "reload fragment shader kept.fp");
    EXPECT_EQ(lines[2].rfind("[Shader][ERROR] ", 0), 0u);
    EXPECT_EQ(lines.back(), "[Shader] Shaders Disabled");
    EXPECT_FALSE(hardware.fragmentProgram);
    EXPECT_EQ(shader.programs[index].arbProgram, name);
    EXPECT_EQ(std::string(shader.programs[index].fragmentSource.c_str()), redProgram);
    // The kind's flag is off by now, yet set() must still bind the entry. The flag stops new
    // loads, not programs that exist already.
    shader.set(index);
    EXPECT_TRUE(red(drawQuad()));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The expected digest is a check that only informs: a wrong one adds a log line and the program
// loads all the same.
TEST_F(ShaderGl, DigestMismatchOnlyLogs) {
    write("digest.fp", redProgram);
    MD5 digest;
    // strlen leaves out the terminating null, so the digest covers exactly the bytes that write()
    // put in the file.
    digest.update(reinterpret_cast<const unsigned char*>(redProgram), std::strlen(redProgram));
    digest.finalize();
    // hex_digest hands over an array the caller must free, hence the char[] form, which uses
    // delete[].
    std::unique_ptr<char[]> hex(digest.hex_digest());
    overlaygl::RendererLogTail matching;
    EXPECT_GE(shader.addFragmentFile(Path("digest.fp"), hex.get()), 0);
    // The single line is "adding fragment shader"; a match is not reported.
    EXPECT_EQ(matching.lines().size(), 1u);

    overlaygl::RendererLogTail differing;
    int index = shader.addFragmentFile(Path("digest.fp"), "0123456789abcdef0123456789abcdef");
    ASSERT_GE(index, 0);
    EXPECT_EQ(differing.lines(), (std::vector<std::string>{"adding fragment shader digest.fp",
                                                           "shader " + game() + "digest.fp different from expected!"}));
    shader.set(index);
    EXPECT_TRUE(red(drawQuad()));
}

// The same text is compiled once: a file added twice (as the water adds its
// vertex program) and the same text given as code take one program, other
// text its own. A reload gives the first entry of the path a program of the
// new text; the second keeps the text it read.
TEST_F(ShaderGl, TheSameTextIsCompiledOnce) {
    write("twice.fp", redProgram);
    write("other.fp", greenProgram);
    const int first = shader.addFragmentFile(Path("twice.fp"), "");
    const int second = shader.addFragmentFile(Path("twice.fp"), "");
    const int code = shader.addFragment(redProgram);
    const int other = shader.addFragmentFile(Path("other.fp"), "");
    // Sharing a compiled program does not mean sharing an entry: every add still gets a new,
    // higher index.
    ASSERT_TRUE(first >= 0 && second > first && code > second && other > code);
    EXPECT_EQ(shader.programs[second].arbProgram, shader.programs[first].arbProgram);
    EXPECT_EQ(shader.programs[code].arbProgram, shader.programs[first].arbProgram);
    EXPECT_NE(shader.programs[other].arbProgram, shader.programs[first].arbProgram);
    shader.set(second);
    EXPECT_TRUE(red(drawQuad()));
    shader.set(other);
    EXPECT_TRUE(green(drawQuad()));

    write("twice.fp", greenProgram);
    // The first two entries share one GL program here, so the new text must not be loaded over it
    // in place: that would turn the second entry green as well. The name is kept, as in the Lua
    // reload test, only while nobody else uses it.
    EXPECT_TRUE(shader.reload("twice.fp"));
    shader.set(first);
    EXPECT_TRUE(green(drawQuad()));
    shader.set(second);
    EXPECT_TRUE(red(drawQuad()));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Programs made from text have no file: no reload reaches them.
TEST_F(ShaderGl, ProgramFromTextIsNeverReloaded) {
    int index = shader.addFragment(redProgram);
    ASSERT_GE(index, 0);
    // The script call itself succeeds; a name that matches no entry is a console message and not a
    // Lua error.
    EXPECT_TRUE(script()->run("shader.reload('')"));
    EXPECT_EQ(consoleTexts(), (std::vector<std::string>{"shader '' not found"}));
    EXPECT_FALSE(shader.reloadFragmentFile(Path("")));
    shader.set(index);
    EXPECT_TRUE(red(drawQuad()));
}

// Draw code asks for a program that did not load on every frame: said once.
TEST_F(ShaderGl, SetMinusOneLogsOnce) {
    // The flag lives in the shared shader object, and an earlier test may have set it; without
    // this line the message might not appear at all.
    shader.noProgramReported = false;
    overlaygl::RendererLogTail log;
    shader.set(-1);
    shader.set(-1);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"Shader error, no shader"}));
}

// Each form against what GL reads back from the bound target; with the
// kind's flag off nothing is sent.
TEST_F(ShaderGl, LocalParameterForms) {
    // One row per program target, so that both kinds run through the same checks. The five members
    // have different signatures, and it is these types that select the right overload where the
    // rows repeat one function name.
    struct Target {
        GLenum target;
        bool* flag;
        void (Shader::*vector4)(unsigned int, FloatVector4d);
        void (Shader::*doubles)(unsigned int, double, double, double, double);
        void (Shader::*vector3)(unsigned int, FloatVector3d);
        void (Shader::*single)(unsigned int, float);
        void (Shader::*pointer)(unsigned int, const double*);
    } targets[] = {
        {GL_FRAGMENT_PROGRAM_ARB, &hardware.fragmentProgram, &Shader::localParameterFragment,
         &Shader::localParameterFragment, &Shader::localParameterFragment, &Shader::localParameterFragment,
         &Shader::localParameterFragment},
        {GL_VERTEX_PROGRAM_ARB, &hardware.vertexProgram, &Shader::localParameterVertex, &Shader::localParameterVertex,
         &Shader::localParameterVertex, &Shader::localParameterVertex, &Shader::localParameterVertex},
    };
    write("params.fp", redProgram);
    write("params.vp", "!!ARBvp1.0\nMOV result.position, vertex.position;\nEND\n");
    // In the same order as targets, since the loop uses one index for both.
    int programs[] = {shader.addFragmentFile(Path("params.fp"), ""), shader.addVertexFile(Path("params.vp"), "")};
    // Discards an error that may be pending from the loads, so that the check in the loop concerns
    // the parameter calls.
    glGetError();
    for (int t = 0; t < 2; ++t) {
        const Target& target = targets[t];
        SCOPED_TRACE(t);
        shader.set(programs[t]);
        // Local parameters belong to the program bound to the target, so this reads the right
        // values only after the shader.set above.
        auto readBack = [&](unsigned int index) {
            std::vector<float> v(4);
            glGetProgramLocalParameterfvARB(target.target, index, v.data());
            return v;
        };
        const double four[] = {5, 6, 7, 8};
        (shader.*target.vector4)(0, FloatVector4d(1, 2, 3, 4));
        (shader.*target.doubles)(1, 0.5, 1.5, 2.5, 3.5);
        (shader.*target.vector3)(2, FloatVector3d(9, 8, 7));
        (shader.*target.single)(3, 2.25f);
        (shader.*target.pointer)(4, four);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        EXPECT_EQ(readBack(0), (std::vector<float>{1, 2, 3, 4}));
        EXPECT_EQ(readBack(1), (std::vector<float>{0.5f, 1.5f, 2.5f, 3.5f}));
        // The three-component form fills w with 0.
        EXPECT_EQ(readBack(2), (std::vector<float>{9, 8, 7, 0}));
        // A single float is copied to all four components. The values used here are exact in
        // binary, so comparing floats for equality holds.
        EXPECT_EQ(readBack(3), (std::vector<float>{2.25f, 2.25f, 2.25f, 2.25f}));
        EXPECT_EQ(readBack(4), (std::vector<float>{5, 6, 7, 8}));
        *target.flag = false;
        (shader.*target.single)(3, 1.0f);
        (shader.*target.vector3)(2, FloatVector3d(1, 1, 1));
        // With the flag off, the 1.0 and the (1, 1, 1) sent just above must not arrive: the
        // earlier values are still there.
        EXPECT_EQ(readBack(3), (std::vector<float>{2.25f, 2.25f, 2.25f, 2.25f}));
        EXPECT_EQ(readBack(2), (std::vector<float>{9, 8, 7, 0}));
        *target.flag = true;
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// gl.begin("triangles"), three gl.vertex and gl["end"]() draw one triangle;
// the misuses draw nothing, and only wrong counts say "GL Error".
TEST_F(ShaderGl, LuaTrianglesAndTheirMisuse) {
    // A fragment program left bound would replace the white vertex colour that the pixel check
    // relies on.
    shader.reset();
    // In the scripts the closing call is written gl['end'] because end is a reserved word in Lua.
    // The error column separates a wrong number of arguments, which is reported, from a wrong type
    // or an unknown mode, which is passed over silently.
    struct Case {
        const char* code;
        bool draws;
        bool error;
    } cases[] = {
        {"gl.begin('triangles') gl.vertex(-1, -1, 0) gl.vertex(1, -1, 0) gl.vertex(0, 1, 0) gl['end']()", true, false},
        {"gl.begin('TRIANGLES') gl.vertex(-1, -1, 0) gl.vertex(1, -1, 0) gl.vertex(0, 1, 0) gl['end']()", false, false},
        {"gl.begin('lines') gl['end']()", false, false},
        {"gl.begin()", false, true},
        {"gl.begin('triangles', 1)", false, true},
        {"gl.begin('triangles') gl.vertex(-1, -1) gl['end']()", false, true},
        {"gl.begin('triangles') gl.vertex('a', -1, 0) gl.vertex(1, -1, 0) gl.vertex(0, 1, 0) gl['end']()", false,
         false},
        {"gl.begin('triangles') gl.vertex(-1, 'a', 0) gl.vertex(1, -1, 0) gl.vertex(0, 1, 0) gl['end']()", false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        clearToPlainState();
        glColor4f(1, 1, 1, 1);
        scripttest::clearConsole();
        // Misuse must not raise a Lua error either, so the run succeeds in every case.
        ASSERT_TRUE(script()->run(c.code));
        // Takes away an error that a misused call may have left, so that it is not carried into
        // the next case.
        glGetError();
        // The triangle (-1, -1), (1, -1), (0, 1) is one unit wide at half height, from x = -0.5 to
        // 0.5, so it covers the centre. White on black makes the red channel alone enough to
        // decide.
        bool drawn = overlaygl::pixel(overlaygl::windowWidth / 2, overlaygl::windowHeight / 2).r > 200;
        EXPECT_EQ(drawn, c.draws);
        EXPECT_EQ(consoleTexts(), c.error ? std::vector<std::string>{"GL Error"} : std::vector<std::string>{});
    }
}

}  // namespace
