#include "keyboardMac.hpp"

#include <gtest/gtest.h>
#include "gl.hpp"

#include <string>
#include <vector>

#include "GlutMac.hpp"
#include "script.hpp"
#include "shell_tables.hpp"

namespace {

int testModifiers = 0;
int readTestModifiers() { return testModifiers; }

const int modifierSpecialKeys[] = {GLUT_KEY_CTRL_L, GLUT_KEY_CTRL_R,  GLUT_KEY_ALT_L,
                                   GLUT_KEY_ALT_R,  GLUT_KEY_SHIFT_L, GLUT_KEY_SHIFT_R};

class KeyboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        keyboard = KEYBOARD();
        modifierKeys = ModifierKeys();
        testModifiers = 0;
        setModifierReader(readTestModifiers);
        for (int key : modifierSpecialKeys) specialUpFunc(key, 0, 0);
        // Two updates give the frame state of an idle keyboard (the "none"
        // values appear at the first update, the modifier up edges every frame).
        keyboard.update();
        keyboard.update();
    }
    void TearDown() override {
        for (int key : modifierSpecialKeys) specialUpFunc(key, 0, 0);
        setModifierReader(nullptr);
    }

    static void tap(unsigned char key) {
        Key(key, 0, 0);
        KeyUp(key, 0, 0);
    }
};

// Publishes the table once per process, whichever test file gets there first.
void registerTable() {
    if (!hasGlobalTable("keyboard")) keyboard.scriptInit();
}

// Runs Lua through the host and gives the value of one expression as text.
std::string lua(const std::string& expression) {
    registerTable();
    return luaText(expression);
}

TEST_F(KeyboardTest, PressAndReleaseInOneFrameReachTheScript) {
    tap('a');
    keyboard.update();
    EXPECT_EQ(lua("keyboard.aDown"), "true");
    EXPECT_EQ(lua("keyboard.aUp"), "true");
    EXPECT_EQ(lua("keyboard.a"), "false");
    EXPECT_EQ(lua("keyboard.keyDown"), "a");
    EXPECT_EQ(lua("keyboard.keyDownExtended"), "a");
}

TEST_F(KeyboardTest, ScriptWritesLastUntilTheNextUpdate) {
    EXPECT_EQ(lua("keyboard.aDown"), "false");
    ASSERT_TRUE(script()->run("keyboard.aDown = true"));
    EXPECT_TRUE(keyboard.aDown);
    EXPECT_EQ(lua("keyboard.aDown"), "true");
    keyboard.update();
    EXPECT_EQ(lua("keyboard.aDown"), "false");
}

TEST_F(KeyboardTest, LuaFieldsInTheirOrder) {
    lua("1");
    LuaType* table = globalTable("keyboard");
    ASSERT_NE(table, nullptr);
    std::vector<std::string> expected = {"keyDown", "keyNumber", "keyDownExtended"};
    for (const char* key : {"enter", "space", "backspace", "escape", "shift", "arrowDown", "arrowUp", "arrowLeft",
                            "arrowRight", "ctrl", "option", "alt", "tab"}) {
        expected.push_back(key);
        expected.push_back(std::string(key) + "Down");
        expected.push_back(std::string(key) + "Up");
    }
    for (char letter = 'a'; letter <= 'z'; ++letter) {
        expected.push_back(std::string(1, letter));
        expected.push_back(std::string(1, letter) + "Down");
        expected.push_back(std::string(1, letter) + "Up");
    }
    std::vector<std::string> names;
    for (LuaType* field : table->children) names.push_back(field->name);
    EXPECT_EQ(names.size(), 120u);
    EXPECT_EQ(names, expected);
}

TEST_F(KeyboardTest, RepeatChangesNothing) {
    Key('w', 0, 0);
    keyboard.update();
    EXPECT_TRUE(keyboard.w);
    EXPECT_TRUE(keyboard.wDown);
    Key('w', 0, 0);
    keyboard.update();
    EXPECT_TRUE(keyboard.w);
    EXPECT_FALSE(keyboard.wDown);
    EXPECT_EQ(keyboard.keyDown, "");
}

TEST_F(KeyboardTest, ModifierUpEveryFrameItIsNotHeld) {
    for (int frame = 0; frame < 3; ++frame) {
        keyboard.update();
        EXPECT_TRUE(keyboard.ctrlUp);
        EXPECT_TRUE(keyboard.optionUp);
        EXPECT_FALSE(keyboard.ctrl);
    }
    specialFunc(GLUT_KEY_CTRL_R, 0, 0);
    keyboard.update();
    EXPECT_TRUE(keyboard.ctrl);
    EXPECT_TRUE(keyboard.ctrlDown);
    EXPECT_FALSE(keyboard.ctrlUp);
    keyboard.update();
    EXPECT_TRUE(keyboard.ctrl);
    EXPECT_FALSE(keyboard.ctrlDown);
    specialUpFunc(GLUT_KEY_CTRL_R, 0, 0);
    keyboard.update();
    EXPECT_FALSE(keyboard.ctrl);
    EXPECT_TRUE(keyboard.ctrlUp);
}

TEST_F(KeyboardTest, OptionFromEitherAltKey) {
    specialFunc(GLUT_KEY_ALT_L, 0, 0);
    specialFunc(GLUT_KEY_ALT_R, 0, 0);
    specialUpFunc(GLUT_KEY_ALT_L, 0, 0);
    keyboard.update();
    EXPECT_TRUE(keyboard.option);  // the right one is still down
    specialUpFunc(GLUT_KEY_ALT_R, 0, 0);
    keyboard.update();
    EXPECT_FALSE(keyboard.option);
    EXPECT_FALSE(keyboard.alt);
    EXPECT_FALSE(keyboard.altDown);
    EXPECT_FALSE(keyboard.altUp);
}

// A release the window never saw (it lost the focus) is mended by the
// modifier state of the next key event.
TEST_F(KeyboardTest, ModifierStateOfTheNextEventWins) {
    specialFunc(GLUT_KEY_CTRL_L, 0, 0);
    keyboard.update();
    EXPECT_TRUE(keyboard.ctrl);
    tap('x');  // carries no ctrl
    keyboard.update();
    EXPECT_FALSE(keyboard.ctrl);
    testModifiers = GLUT_ACTIVE_ALT;
    Key('x', 0, 0);
    keyboard.update();
    EXPECT_TRUE(keyboard.option);
}

TEST_F(KeyboardTest, CtrlLetterArrivesAsControlCode) {
    testModifiers = GLUT_ACTIVE_CTRL;
    Key(16, 0, 0);
    keyboard.update();
    EXPECT_TRUE(keyboard.ctrl);
    EXPECT_TRUE(keyboard.pDown);
    EXPECT_TRUE(keyboard.p);
    EXPECT_EQ(keyboard.keyDown, "p");
    KeyUp(16, 0, 0);
    keyboard.update();
    EXPECT_TRUE(keyboard.pUp);
    EXPECT_FALSE(keyboard.p);
}

// The number of held keys, the polled modifiers aside.
int heldCharacterKeys() {
    int count = 0;
    for (int code = 0; code < 256; ++code) count += keyboard.held[code] && code != keyCtrl && code != keyOption;
    return count;
}

// Return, tab and backspace with ctrl arrive as the control codes of m, i and
// h; when ctrl is let go first the release names the plain key. Either way the
// key that went down is the one that comes up.
TEST_F(KeyboardTest, ControlCodeReleasedAfterCtrlChangedLeavesNoKeyHeld) {
    struct Case {
        unsigned char key;
        int downModifiers, upModifiers;
    };
    const Case cases[] = {
        {13, GLUT_ACTIVE_CTRL, 0}, {9, GLUT_ACTIVE_CTRL, 0}, {8, GLUT_ACTIVE_CTRL, 0},
        {13, 0, GLUT_ACTIVE_CTRL}, {8, 0, GLUT_ACTIVE_CTRL}, {13, GLUT_ACTIVE_CTRL, GLUT_ACTIVE_CTRL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.key) + " down " + std::to_string(c.downModifiers) + " up " +
                     std::to_string(c.upModifiers));
        testModifiers = c.downModifiers;
        Key(c.key, 0, 0);
        keyboard.update();
        EXPECT_EQ(heldCharacterKeys(), 1);
        testModifiers = c.upModifiers;
        KeyUp(c.key, 0, 0);
        keyboard.update();
        EXPECT_EQ(heldCharacterKeys(), 0);
    }
}

// A letter held on its own is not released by the control code that shares it.
TEST_F(KeyboardTest, EnterLeavesAHeldLetterAlone) {
    Key('m', 0, 0);
    tap(13);
    keyboard.update();
    EXPECT_TRUE(keyboard.enterDown);
    EXPECT_TRUE(keyboard.m);
    EXPECT_FALSE(keyboard.mUp);
}

TEST_F(KeyboardTest, ControlCodesWithoutCtrlStayKeys) {
    tap(9);   // tab
    tap(13);  // enter
    tap(8);   // backspace
    keyboard.update();
    EXPECT_TRUE(keyboard.tabDown);
    EXPECT_TRUE(keyboard.enterDown);
    EXPECT_TRUE(keyboard.backspaceDown);
    EXPECT_FALSE(keyboard.iDown);
    EXPECT_FALSE(keyboard.hDown);
}

TEST_F(KeyboardTest, KeyNumberIsTheHighestHeldCode) {
    Key('a', 0, 0);
    specialFunc(GLUT_KEY_LEFT, 0, 0);
    keyboard.update();
    EXPECT_EQ(keyboard.keyNumber, 247);
    EXPECT_EQ(lua("keyboard.keyNumber"), "247");
    KeyUp('a', 0, 0);
    specialUpFunc(GLUT_KEY_LEFT, 0, 0);
    keyboard.update();
    EXPECT_EQ(keyboard.keyNumber, -1);
}

TEST_F(KeyboardTest, NoneValuesOnAnIdleFrame) {
    EXPECT_EQ(keyboard.letterPressed, 255);
    EXPECT_EQ(keyboard.digitPressed, -1);
    EXPECT_FALSE(keyboard.anyDigitPressed);
}

TEST_F(KeyboardTest, LetterAndDigitPressed) {
    Key('a', 0, 0);
    Key('b', 0, 0);
    Key('3', 0, 0);
    Key('7', 0, 0);
    keyboard.update();
    EXPECT_EQ(keyboard.letterPressed, 'b');
    EXPECT_EQ(keyboard.digitPressed, 7);
    EXPECT_TRUE(keyboard.anyDigitPressed);
    EXPECT_EQ(keyboard.keyDown, "b");

    Key('A', 0, 0);
    Key('c', 0, 0);
    keyboard.update();
    EXPECT_EQ(keyboard.letterPressed, 'c');  // lower case wins over a later upper-case letter
    EXPECT_EQ(keyboard.digitPressed, -1);

    Key('Z', 0, 0);
    keyboard.update();
    EXPECT_EQ(keyboard.keyDown, "Z");
    EXPECT_TRUE(keyboard.zDown);
}

TEST_F(KeyboardTest, SameLetterInBothCases) {
    Key('A', 0, 0);
    Key('a', 0, 0);
    keyboard.update();
    EXPECT_EQ(keyboard.keyDown, "a");
}

// The window system may report the release in another case or as the other
// character of the key when shift changed meanwhile: the character pressed is
// released, the other one, never pressed, reads no release (a tilde let go
// after shift is no back-quote release, which would toggle the editor).
TEST_F(KeyboardTest, ReleaseOfTheOtherCharacterReleasesTheKey) {
    const char* pairs[][2] = {{"H", "h"}, {"h", "H"}, {".", ">"}, {",", "<"}, {"1", "!"}, {"[", "{"}, {"~", "`"}};
    for (auto& pair : pairs) {
        SCOPED_TRACE(std::string(pair[0]) + " up as " + pair[1]);
        const unsigned char pressed = pair[0][0], named = pair[1][0];
        for (bool sameFrame : {false, true}) {
            Key(pressed, 0, 0);
            if (!sameFrame) keyboard.update();
            KeyUp(named, 0, 0);
            keyboard.update();
            EXPECT_EQ(keyboard.keyNumber, -1);
            EXPECT_TRUE(keyboard.released[pressed]);
            EXPECT_FALSE(keyboard.released[named]);
            EXPECT_FALSE(keyboard.h);
            EXPECT_FALSE(keyboard.period);
            EXPECT_FALSE(keyboard.comma);
            EXPECT_FALSE(keyboard.backquoteUp);
        }
    }
}

TEST_F(KeyboardTest, ReleaseDoesNotTouchAnUnheldPartner) {
    KeyUp('.', 0, 0);
    keyboard.update();
    EXPECT_TRUE(keyboard.periodUp);
    EXPECT_FALSE(keyboard.greaterUp);
}

TEST_F(KeyboardTest, ShiftComesWithTheTypedKey) {
    testModifiers = GLUT_ACTIVE_SHIFT;
    Key('A', 0, 0);
    EXPECT_TRUE(keyboard.rawDown['A']);
    EXPECT_TRUE(keyboard.rawDown[keyShift]);
    KeyUp('A', 0, 0);
    EXPECT_FALSE(keyboard.rawUp[keyShift]);  // shift is still down
    keyboard.update();
    EXPECT_TRUE(keyboard.shift);
    EXPECT_TRUE(keyboard.shiftDown);

    testModifiers = GLUT_ACTIVE_SHIFT | GLUT_ACTIVE_CTRL;
    Key('B', 0, 0);
    EXPECT_FALSE(keyboard.rawDown[keyShift]);  // not shift alone

    testModifiers = 0;
    KeyUp('b', 0, 0);
    keyboard.update();
    EXPECT_FALSE(keyboard.shift);
    EXPECT_TRUE(keyboard.shiftUp);
}

// A modifier key pressed alone, no key typed with it, is held from its own
// press to its own release.
TEST_F(KeyboardTest, ModifierKeyHeldAlone) {
    struct Case {
        int glutKey;
        bool KEYBOARD::*held;
        bool KEYBOARD::*wentDown;
        bool KEYBOARD::*wentUp;
    };
    for (const Case& c : {Case{GLUT_KEY_SHIFT_L, &KEYBOARD::shift, &KEYBOARD::shiftDown, &KEYBOARD::shiftUp},
                          Case{GLUT_KEY_SHIFT_R, &KEYBOARD::shift, &KEYBOARD::shiftDown, &KEYBOARD::shiftUp},
                          Case{GLUT_KEY_CTRL_L, &KEYBOARD::ctrl, &KEYBOARD::ctrlDown, &KEYBOARD::ctrlUp},
                          Case{GLUT_KEY_ALT_R, &KEYBOARD::option, &KEYBOARD::optionDown, &KEYBOARD::optionUp}}) {
        SCOPED_TRACE(c.glutKey);
        specialFunc(c.glutKey, 0, 0);
        keyboard.update();
        EXPECT_TRUE(keyboard.*c.held);
        EXPECT_TRUE(keyboard.*c.wentDown);
        keyboard.update();
        EXPECT_TRUE(keyboard.*c.held);
        specialUpFunc(c.glutKey, 0, 0);
        keyboard.update();
        EXPECT_FALSE(keyboard.*c.held);
        EXPECT_TRUE(keyboard.*c.wentUp);
    }
}

// A modifier held through a click counts for the click, though no key was
// typed with it; a click without shift ends a hold whose release was lost.
TEST_F(KeyboardTest, ModifiersHeldThroughAClickCount) {
    struct Case {
        int modifiers;
        bool shift, ctrl;
    };
    for (const Case& c : {Case{GLUT_ACTIVE_SHIFT, true, false}, Case{GLUT_ACTIVE_CTRL, false, true},
                          Case{GLUT_ACTIVE_SHIFT | GLUT_ACTIVE_CTRL, true, true}, Case{0, false, false}}) {
        SCOPED_TRACE(c.modifiers);
        testModifiers = c.modifiers;
        mouseEvent(GLUT_LEFT_BUTTON, GLUT_DOWN, 0, 0);
        keyboard.update();
        EXPECT_EQ(keyboard.shift, c.shift);
        EXPECT_EQ(keyboard.ctrl, c.ctrl);
        mouseEvent(GLUT_LEFT_BUTTON, GLUT_UP, 0, 0);
        keyboard.update();
    }
}

// A key let go and shift pressed right after it, both before the next frame:
// shift is held, as the user holds it.
TEST_F(KeyboardTest, ShiftPressedAfterAReleaseInTheSameFrameIsHeld) {
    Key(13, 0, 0);
    keyboard.update();
    KeyUp(13, 0, 0);
    testModifiers = GLUT_ACTIVE_SHIFT;
    specialFunc(GLUT_KEY_SHIFT_L, 0, 0);
    keyboard.update();
    EXPECT_TRUE(keyboard.shift);
    EXPECT_TRUE(keyboard.shiftDown);
    EXPECT_FALSE(keyboard.shiftUp);
    keyboard.update();
    EXPECT_TRUE(keyboard.shift);
}

// Shift is let go after the letter it typed: its own release ends the hold.
TEST_F(KeyboardTest, ShiftReleasedAfterTheLetter) {
    testModifiers = GLUT_ACTIVE_SHIFT;
    specialFunc(GLUT_KEY_SHIFT_L, 0, 0);
    specialFunc(GLUT_KEY_SHIFT_R, 0, 0);
    tap('Q');
    keyboard.update();
    EXPECT_TRUE(keyboard.shift);
    specialUpFunc(GLUT_KEY_SHIFT_R, 0, 0);  // the left one is still down
    keyboard.update();
    EXPECT_TRUE(keyboard.shift);
    EXPECT_FALSE(keyboard.shiftUp);
    testModifiers = GLUT_ACTIVE_SHIFT;  // the window reports the state before the event
    specialUpFunc(GLUT_KEY_SHIFT_L, 0, 0);
    keyboard.update();
    EXPECT_FALSE(keyboard.shift);
    EXPECT_TRUE(keyboard.shiftUp);
}

TEST_F(KeyboardTest, SpecialKeyCodes) {
    struct Case {
        int glutKey;
        int code;
    };
    const Case cases[] = {
        {GLUT_KEY_LEFT, 247},   {GLUT_KEY_UP, 248},      {GLUT_KEY_RIGHT, 249},   {GLUT_KEY_DOWN, 250},
        {GLUT_KEY_INSERT, 251}, {GLUT_KEY_HOME, 252},    {GLUT_KEY_PAGE_UP, 253}, {GLUT_KEY_PAGE_DOWN, 254},
        {GLUT_KEY_END, -1},     {GLUT_KEY_F1, -1},       {GLUT_KEY_F12, -1},      {GLUT_KEY_SHIFT_L, -1},
        {GLUT_KEY_SHIFT_R, -1}, {GLUT_KEY_CTRL_L, -1},   {GLUT_KEY_CTRL_R, -1},   {GLUT_KEY_ALT_L, -1},
        {GLUT_KEY_ALT_R, -1},   {GLUT_KEY_NUM_LOCK, -1}, {GLUT_KEY_DELETE, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.glutKey);
        EXPECT_EQ(specialKeyCode(c.glutKey), c.code);
        keyboard = KEYBOARD();
        specialFunc(c.glutKey, 0, 0);
        // The shift keys have no code of their own but start shift's hold.
        const bool shiftKey = c.glutKey == GLUT_KEY_SHIFT_L || c.glutKey == GLUT_KEY_SHIFT_R;
        const int raises = shiftKey ? keyShift : c.code;
        int raised = 0;
        for (int code = 0; code < 256; ++code) raised += keyboard.rawDown[code];
        EXPECT_EQ(raised, raises == -1 ? 0 : 1);
        if (raises != -1) {
            EXPECT_TRUE(keyboard.rawDown[raises]);
        }
        specialUpFunc(c.glutKey, 0, 0);
    }
}

// Latin-1 letters such as 252 share their codes with the special keys.
TEST_F(KeyboardTest, CharactersWithSpecialKeyCodesAreDropped) {
    for (int code : {244, 246, 247, 252, 255}) {
        Key(static_cast<unsigned char>(code), 0, 0);
        EXPECT_FALSE(keyboard.rawDown[code]) << code;
    }
    Key(233, 0, 0);  // other Latin-1 letters stay keys
    keyboard.update();
    EXPECT_FALSE(keyboard.home);
    EXPECT_FALSE(keyboard.shift);
    EXPECT_EQ(keyboard.keyNumber, 233);
}

TEST_F(KeyboardTest, HomeFeedsBothHomeFlags) {
    specialFunc(GLUT_KEY_HOME, 0, 0);
    keyboard.update();
    EXPECT_TRUE(keyboard.home);
    EXPECT_TRUE(keyboard.home2Down);
}

TEST_F(KeyboardTest, BackslashAndExclamationRows) {
    keyboard.rawDown[220] = true;
    keyboard.update();
    EXPECT_TRUE(keyboard.backslashDown);
    EXPECT_EQ(keyboard.keyDown, "\\");

    testModifiers = GLUT_ACTIVE_SHIFT;
    Key('1', 0, 0);
    keyboard.update();
    EXPECT_TRUE(keyboard.exclamationDown);
    EXPECT_EQ(keyboard.keyDown, "!");
}

struct TypedCase {
    const char* name;
    std::vector<unsigned char> keys;  // went down together
    bool shift;
    const char* keyDown;
    const char* keyDownExtended;
};

class TypedTextTest : public KeyboardTest, public ::testing::WithParamInterface<TypedCase> {};

TEST_P(TypedTextTest, FirstMatchingRule) {
    const TypedCase& c = GetParam();
    keyboard.keyDown = "old";
    keyboard.keyDownExtended = "old";
    if (c.shift) keyboard.held[keyShift] = true;
    for (unsigned char key : c.keys) Key(key, 0, 0);
    keyboard.update();
    EXPECT_EQ(keyboard.keyDown, c.keyDown);
    EXPECT_EQ(keyboard.keyDownExtended, c.keyDownExtended);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, TypedTextTest,
    ::testing::Values(
        TypedCase{"Space", {' '}, false, " ", "space"}, TypedCase{"SpaceBeforeLetter", {'a', ' '}, false, " ", "space"},
        TypedCase{"ShiftBracket", {'['}, true, "{", "{"}, TypedCase{"BraceCharacter", {'{'}, false, "{", "{"},
        TypedCase{"ShiftCloseBracket", {']'}, true, "}", "}"}, TypedCase{"CloseBraceCharacter", {'}'}, false, "}", "}"},
        TypedCase{"ShiftParen", {'('}, true, "(", "("}, TypedCase{"ShiftCloseParen", {')'}, true, ")", ")"},
        TypedCase{"ParenWithoutShift", {'('}, false, "", ""}, TypedCase{"Bracket", {'['}, false, "[", "["},
        TypedCase{"CloseBracket", {']'}, false, "]", "]"}, TypedCase{"Period", {'.'}, false, ".", "."},
        TypedCase{"PeriodWithShift", {'.'}, true, "", ""}, TypedCase{"Greater", {'>'}, false, ">", ">"},
        TypedCase{"CommaBeforeEquals", {'=', ','}, false, ",", ","}, TypedCase{"Plus", {'+'}, false, "+", "+"},
        TypedCase{"Backquote", {'`'}, false, "`", "`"}, TypedCase{"QuoteWithShift", {'"'}, true, "\"", "\""},
        TypedCase{"QuoteWithoutShift", {'"'}, false, "'", "'"},
        TypedCase{"ApostropheCharacter", {'\''}, false, "'", "'"}, TypedCase{"Colon", {':'}, false, ":", ":"},
        TypedCase{"BackslashCharacter", {'\\'}, false, "\\", "\\"},
        TypedCase{"ExclamationCharacter", {'!'}, false, "!", "!"},
        TypedCase{"BackslashCharacterBeforeAt", {'@', '\\'}, false, "\\", "\\"},
        TypedCase{"ExclamationCharacterBeforeUnderscore", {'_', '!'}, false, "!", "!"},
        TypedCase{"Bar", {'|'}, false, "|", "|"}, TypedCase{"Underscore", {'_'}, false, "_", "_"},
        TypedCase{"PunctuationBeforeLetter", {'x', '-'}, false, "-", "-"},
        TypedCase{"LetterBeforeDigit", {'5', 'q'}, false, "q", "q"}, TypedCase{"Digit", {'5'}, false, "5", "5"},
        TypedCase{"Escape", {27}, false, "", "escape"}, TypedCase{"Backspace", {8}, false, "", "delete"},
        TypedCase{"Delete", {127}, false, "", "delete"}, TypedCase{"EscapeAfterLetters", {27, 'k'}, false, "k", "k"},
        TypedCase{"Enter", {13}, false, "", ""}, TypedCase{"Tab", {9}, false, "", ""},
        TypedCase{"Nothing", {}, false, "", ""}),
    [](const ::testing::TestParamInfo<TypedCase>& info) { return std::string(info.param.name); });

TEST_F(KeyboardTest, ArrowsSetOnlyTheExtendedText) {
    Key(',', 0, 0);
    keyboard.update();
    EXPECT_EQ(keyboard.keyDown, ",");
    specialFunc(GLUT_KEY_LEFT, 0, 0);
    keyboard.update();
    EXPECT_EQ(keyboard.keyDown, ",");
    EXPECT_EQ(keyboard.keyDownExtended, "arrowLeft");

    const std::pair<int, const char*> arrows[] = {
        {GLUT_KEY_RIGHT, "arrowRight"}, {GLUT_KEY_UP, "arrowUp"}, {GLUT_KEY_DOWN, "arrowDown"}};
    for (auto& arrow : arrows) {
        specialFunc(arrow.first, 0, 0);
        keyboard.update();
        EXPECT_EQ(keyboard.keyDownExtended, arrow.second);
        specialUpFunc(arrow.first, 0, 0);
    }
    keyboard.update();
    EXPECT_EQ(keyboard.keyDown, "");
}

}  // namespace

namespace {

// Code that walks the named flags by address finds the punctuation and letter
// triples as held, Up, Down and the keys before them as held, Down, Up.
TEST(KeyboardLayout, TripleOrderInMemory) {
    KEYBOARD k;
    struct Triple {
        const char* name;
        const bool* held;
        const bool* down;
        const bool* up;
        bool upFirst;
    };
    const Triple triples[] = {
        {"shift", &k.shift, &k.shiftDown, &k.shiftUp, false},
        {"enter", &k.enter, &k.enterDown, &k.enterUp, false},
        {"home2", &k.home2, &k.home2Down, &k.home2Up, false},
        {"parenLeft", &k.parenLeft, &k.parenLeftDown, &k.parenLeftUp, true},
        {"quote", &k.quote, &k.quoteDown, &k.quoteUp, true},
        {"dollar", &k.dollar, &k.dollarDown, &k.dollarUp, true},
        {"a", &k.a, &k.aDown, &k.aUp, true},
        {"z", &k.z, &k.zDown, &k.zUp, true},
    };
    for (const Triple& t : triples) {
        SCOPED_TRACE(t.name);
        const bool* second = t.upFirst ? t.up : t.down;
        const bool* third = t.upFirst ? t.down : t.up;
        EXPECT_EQ(second, t.held + 1);
        EXPECT_EQ(third, t.held + 2);
    }
    EXPECT_EQ(&k.parenLeft, &k.home2Up + 1);
    EXPECT_EQ(&k.a, &k.dollarDown + 1);
}

}  // namespace
