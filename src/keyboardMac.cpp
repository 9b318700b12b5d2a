/*
 * Turns the key events gathered since the last frame into state that holds for one frame.
 * KEYBOARD::update moves the raw arrays, indexed by key code, into held, pressed and released,
 * then derives the named flags, the letter and digit pressed and the typed text from them. Each
 * step reads what the one before it wrote, so their order matters. Tables of member pointers tie
 * key codes to named flags, which are overwritten at every update.
 */
#include "keyboardMac.hpp"

#include <cstring>
#include <utility>

KEYBOARD keyboard;
// The state of ctrl and option that pollModifiers reads at each update.
ModifierKeys modifierKeys;

namespace {

using Flag = bool KEYBOARD::*;

// A named key fed by one key code.
struct CodeRow {
    // Indexes the 256-entry state arrays unchecked, so it must lie between 0 and 255.
    int code;
    // The members that receive held, pressed and released of that code.
    Flag held, down, up;
};

// fillNamedFlags copies each row whatever the shift state; keys that depend on shift, and letters
// with their two codes, are handled there separately. Two rows may share a code, as home and home2
// do, and then always agree.
const CodeRow codeRows[] = {
    {9, &KEYBOARD::tab, &KEYBOARD::tabDown, &KEYBOARD::tabUp},
    {keyOption, &KEYBOARD::option, &KEYBOARD::optionDown, &KEYBOARD::optionUp},
    {keyCtrl, &KEYBOARD::ctrl, &KEYBOARD::ctrlDown, &KEYBOARD::ctrlUp},
    {keyBackspace, &KEYBOARD::backspace, &KEYBOARD::backspaceDown, &KEYBOARD::backspaceUp},
    {13, &KEYBOARD::enter, &KEYBOARD::enterDown, &KEYBOARD::enterUp},
    {'.', &KEYBOARD::period, &KEYBOARD::periodDown, &KEYBOARD::periodUp},
    {':', &KEYBOARD::colon, &KEYBOARD::colonDown, &KEYBOARD::colonUp},
    {';', &KEYBOARD::semicolon, &KEYBOARD::semicolonDown, &KEYBOARD::semicolonUp},
    {'_', &KEYBOARD::underscore, &KEYBOARD::underscoreDown, &KEYBOARD::underscoreUp},
    {keyArrowUp, &KEYBOARD::arrowUp, &KEYBOARD::arrowUpDown, &KEYBOARD::arrowUpUp},
    {keyArrowDown, &KEYBOARD::arrowDown, &KEYBOARD::arrowDownDown, &KEYBOARD::arrowDownUp},
    {keyArrowLeft, &KEYBOARD::arrowLeft, &KEYBOARD::arrowLeftDown, &KEYBOARD::arrowLeftUp},
    {keyArrowRight, &KEYBOARD::arrowRight, &KEYBOARD::arrowRightDown, &KEYBOARD::arrowRightUp},
    {27, &KEYBOARD::escape, &KEYBOARD::escapeDown, &KEYBOARD::escapeUp},
    {keyPageUp, &KEYBOARD::pageUp, &KEYBOARD::pageUpDown, &KEYBOARD::pageUpUp},
    {keyPageDown, &KEYBOARD::pageDown, &KEYBOARD::pageDownDown, &KEYBOARD::pageDownUp},
    {' ', &KEYBOARD::space, &KEYBOARD::spaceDown, &KEYBOARD::spaceUp},
    {keyHome, &KEYBOARD::home, &KEYBOARD::homeDown, &KEYBOARD::homeUp},
    {keyHome, &KEYBOARD::home2, &KEYBOARD::home2Down, &KEYBOARD::home2Up},
    {'(', &KEYBOARD::parenLeft, &KEYBOARD::parenLeftDown, &KEYBOARD::parenLeftUp},
    {')', &KEYBOARD::parenRight, &KEYBOARD::parenRightDown, &KEYBOARD::parenRightUp},
    {'[', &KEYBOARD::bracketLeft, &KEYBOARD::bracketLeftDown, &KEYBOARD::bracketLeftUp},
    {']', &KEYBOARD::bracketRight, &KEYBOARD::bracketRightDown, &KEYBOARD::bracketRightUp},
    {',', &KEYBOARD::comma, &KEYBOARD::commaDown, &KEYBOARD::commaUp},
    {'?', &KEYBOARD::question, &KEYBOARD::questionDown, &KEYBOARD::questionUp},
    {'~', &KEYBOARD::tilde, &KEYBOARD::tildeDown, &KEYBOARD::tildeUp},
    {'`', &KEYBOARD::backquote, &KEYBOARD::backquoteDown, &KEYBOARD::backquoteUp},
    {'=', &KEYBOARD::equals, &KEYBOARD::equalsDown, &KEYBOARD::equalsUp},
    {'+', &KEYBOARD::plus, &KEYBOARD::plusDown, &KEYBOARD::plusUp},
    {'-', &KEYBOARD::minus, &KEYBOARD::minusDown, &KEYBOARD::minusUp},
    {'<', &KEYBOARD::less, &KEYBOARD::lessDown, &KEYBOARD::lessUp},
    {'>', &KEYBOARD::greater, &KEYBOARD::greaterDown, &KEYBOARD::greaterUp},
    {'"', &KEYBOARD::quote, &KEYBOARD::quoteDown, &KEYBOARD::quoteUp},
    {'/', &KEYBOARD::slash, &KEYBOARD::slashDown, &KEYBOARD::slashUp},
    {'*', &KEYBOARD::asterisk, &KEYBOARD::asteriskDown, &KEYBOARD::asteriskUp},
    {'@', &KEYBOARD::at, &KEYBOARD::atDown, &KEYBOARD::atUp},
    {'#', &KEYBOARD::hash, &KEYBOARD::hashDown, &KEYBOARD::hashUp},
    {'%', &KEYBOARD::percent, &KEYBOARD::percentDown, &KEYBOARD::percentUp},
    {'^', &KEYBOARD::caret, &KEYBOARD::caretDown, &KEYBOARD::caretUp},
    {'&', &KEYBOARD::ampersand, &KEYBOARD::ampersandDown, &KEYBOARD::ampersandUp},
    {'|', &KEYBOARD::bar, &KEYBOARD::barDown, &KEYBOARD::barUp},
    {'$', &KEYBOARD::dollar, &KEYBOARD::dollarDown, &KEYBOARD::dollarUp},
};

// Indexed by letterIndex, as are the two tables below: all three must stay in alphabetical order,
// or a letter would report another one's state.
const Flag letterHeldFlags[26] = {&KEYBOARD::a, &KEYBOARD::b, &KEYBOARD::c, &KEYBOARD::d, &KEYBOARD::e, &KEYBOARD::f,
                                  &KEYBOARD::g, &KEYBOARD::h, &KEYBOARD::i, &KEYBOARD::j, &KEYBOARD::k, &KEYBOARD::l,
                                  &KEYBOARD::m, &KEYBOARD::n, &KEYBOARD::o, &KEYBOARD::p, &KEYBOARD::q, &KEYBOARD::r,
                                  &KEYBOARD::s, &KEYBOARD::t, &KEYBOARD::u, &KEYBOARD::v, &KEYBOARD::w, &KEYBOARD::x,
                                  &KEYBOARD::y, &KEYBOARD::z};
// Press flags, set only in the frame the letter goes down.
const Flag letterDownFlags[26] = {
    &KEYBOARD::aDown, &KEYBOARD::bDown, &KEYBOARD::cDown, &KEYBOARD::dDown, &KEYBOARD::eDown, &KEYBOARD::fDown,
    &KEYBOARD::gDown, &KEYBOARD::hDown, &KEYBOARD::iDown, &KEYBOARD::jDown, &KEYBOARD::kDown, &KEYBOARD::lDown,
    &KEYBOARD::mDown, &KEYBOARD::nDown, &KEYBOARD::oDown, &KEYBOARD::pDown, &KEYBOARD::qDown, &KEYBOARD::rDown,
    &KEYBOARD::sDown, &KEYBOARD::tDown, &KEYBOARD::uDown, &KEYBOARD::vDown, &KEYBOARD::wDown, &KEYBOARD::xDown,
    &KEYBOARD::yDown, &KEYBOARD::zDown};
// Release flags, in the same order.
const Flag letterUpFlags[26] = {
    &KEYBOARD::aUp, &KEYBOARD::bUp, &KEYBOARD::cUp, &KEYBOARD::dUp, &KEYBOARD::eUp, &KEYBOARD::fUp, &KEYBOARD::gUp,
    &KEYBOARD::hUp, &KEYBOARD::iUp, &KEYBOARD::jUp, &KEYBOARD::kUp, &KEYBOARD::lUp, &KEYBOARD::mUp, &KEYBOARD::nUp,
    &KEYBOARD::oUp, &KEYBOARD::pUp, &KEYBOARD::qUp, &KEYBOARD::rUp, &KEYBOARD::sUp, &KEYBOARD::tUp, &KEYBOARD::uUp,
    &KEYBOARD::vUp, &KEYBOARD::wUp, &KEYBOARD::xUp, &KEYBOARD::yUp, &KEYBOARD::zUp};

// Both cases share one index, so 'Q' and 'q' give 16; anything but an ASCII letter gives -1.
int letterIndex(char letter) {
    if (letter >= 'A' && letter <= 'Z') return letter - 'A';
    if (letter >= 'a' && letter <= 'z') return letter - 'a';
    return -1;
}

// A typed character, the Down flag of the key that types it, where the
// window system types it as a character of its own that character's code,
// and the code of the Down flag's key where it is not the character's.
struct TypedTextRule {
    // Tested first; when it is set, the rule matches whatever character says.
    Flag down;
    const char* text;
    // At -1 the rule has no second way to match.
    int character = -1;
    // At -1 the first character of text serves as the code.
    int code = -1;
};

}  // namespace

// Points at the flag itself, so the value seen through the pointer changes with the next update.
// Null for anything but a letter, so callers must check.
bool* KEYBOARD::letterHeld(char letter) {
    int index = letterIndex(letter);
    return index < 0 ? nullptr : &(this->*letterHeldFlags[index]);
}

// As letterHeld, for the flag of the frame in which the letter went down.
bool* KEYBOARD::letterDown(char letter) {
    int index = letterIndex(letter);
    return index < 0 ? nullptr : &(this->*letterDownFlags[index]);
}

// As letterHeld, for the flag of the frame in which the letter went up.
bool* KEYBOARD::letterUp(char letter) {
    int index = letterIndex(letter);
    return index < 0 ? nullptr : &(this->*letterUpFlags[index]);
}

namespace {

// Whether one of the key's codes (a letter's two cases, or the space bar's)
// has its flag set with the ctrl state asked for.
bool edgeWithCtrl(char key, bool ctrl, const bool (&edge)[256], const bool (&withCtrl)[256]) {
    // Compares the ctrl state recorded with the event, not whether ctrl is held now.
    const auto with = [&](int code) { return edge[code] && withCtrl[code] == ctrl; };
    if (key == ' ') return with(' ');
    const int index = letterIndex(key);
    // Either case matches, so 'c' also finds an event recorded under 'C'. Keys other than letters
    // and space give false.
    return index >= 0 && (with('A' + index) || with('a' + index));
}

}  // namespace

// Asks for an exact ctrl state: with ctrl false, a press made with ctrl does not count.
bool KEYBOARD::wentDown(char key, bool ctrl) const { return edgeWithCtrl(key, ctrl, pressed, pressedCtrl); }

// Uses the ctrl state recorded at the release, which may differ from that at the press.
bool KEYBOARD::wentUp(char key, bool ctrl) const { return edgeWithCtrl(key, ctrl, released, releasedCtrl); }

// Call once per frame: a second call would clear the presses and releases before they were read.
void KEYBOARD::update() {
    // Presses and releases last one frame, while held is kept from frame to frame and changes only
    // through events.
    std::memset(pressed, 0, sizeof pressed);
    std::memset(released, 0, sizeof released);
    std::memset(pressedCtrl, 0, sizeof pressedCtrl);
    std::memset(releasedCtrl, 0, sizeof releasedCtrl);
    // Must come before applyRawEvents, which handles the modifiers it writes like any other key.
    pollModifiers();
    applyRawEvents();
    // The raw events are used up now; left in place, they would count again in the next frame.
    std::memset(rawDown, 0, sizeof rawDown);
    std::memset(rawUp, 0, sizeof rawUp);
    std::memset(rawDownCtrl, 0, sizeof rawDownCtrl);
    std::memset(rawUpCtrl, 0, sizeof rawUpCtrl);
    // Hands over the characters gathered since the last frame and leaves an empty store for the
    // next ones.
    typed.swap(rawTyped);
    rawTyped.clear();

    keyNumber = -1;
    // Searched from the top, so with several keys held the highest code wins; -1 means none is
    // held.
    for (int code = 255; code >= 0; --code) {
        if (held[code]) {
            keyNumber = code;
            break;
        }
    }
    // Both this and findLetterAndDigit must run before typedText, which reads the flags and the
    // letter and digit they set.
    fillNamedFlags();
    findLetterAndDigit();
    typedText();
}

// An option or ctrl key that is not held reports an up event every frame.
void KEYBOARD::pollModifiers() {
    // Assigns rather than adds, so the polled state replaces any raw event already stored for
    // these two codes. A held modifier gives a down event every frame, which applyRawEvents
    // ignores after the first.
    rawDown[keyCtrl] = modifierKeys.ctrl;
    rawUp[keyCtrl] = !modifierKeys.ctrl;
    rawDown[keyOption] = modifierKeys.option;
    rawUp[keyOption] = !modifierKeys.option;
}

// A key that went down and up since the last frame reads pressed and released
// and ends not held; a down event for a held key (a repeat) changes nothing.
void KEYBOARD::applyRawEvents() {
    for (int code = 0; code < 256; ++code) {
        // The down event is handled before the up event, so that a quick tap still shows as
        // pressed and ends released.
        if (rawDown[code] && !held[code]) {
            pressed[code] = true;
            // Kept with the press, so that a later change of ctrl does not alter how it is read.
            pressedCtrl[code] = rawDownCtrl[code];
            held[code] = true;
        }
        // Needs no earlier press: an up event marks the key released even if it was not held.
        if (rawUp[code]) {
            released[code] = true;
            releasedCtrl[code] = rawUpCtrl[code];
            held[code] = false;
        }
    }
}

void KEYBOARD::fillNamedFlags() {
    // Set first, as the backslash and exclamation flags below depend on it.
    shift = held[keyShift];
    shiftDown = pressed[keyShift];
    shiftUp = released[keyShift];
    for (const CodeRow& row : codeRows) {
        this->*row.held = held[row.code];
        this->*row.down = pressed[row.code];
        this->*row.up = released[row.code];
    }
    // Code 220 counts as a backslash only without shift. The shift state is this frame's, not the
    // one at the time of the press.
    backslash = held[220] && !shift;
    backslashDown = pressed[220] && !shift;
    backslashUp = released[220] && !shift;
    // The 1 key counts as an exclamation mark while shift is held; its digit is still found by
    // findLetterAndDigit.
    exclamation = held['1'] && shift;
    exclamationDown = pressed['1'] && shift;
    exclamationUp = released['1'] && shift;
    for (int index = 0; index < 26; ++index) {
        int upper = 'A' + index, lower = 'a' + index;
        // A letter can arrive under either code, for instance with and without shift, so both feed
        // one flag.
        this->*letterHeldFlags[index] = held[upper] || held[lower];
        this->*letterDownFlags[index] = pressed[upper] || pressed[lower];
        this->*letterUpFlags[index] = released[upper] || released[lower];
    }
}

void KEYBOARD::findLetterAndDigit() {
    // 255 stands for no letter, and typedText tests for it.
    letterPressed = 255;
    // Later matches overwrite earlier ones, so the highest code wins and lower case beats upper:
    // 'B' and 'a' pressed together give 'a'.
    for (int code = 'A'; code <= 'Z'; ++code)
        if (pressed[code]) letterPressed = static_cast<unsigned char>(code);
    for (int code = 'a'; code <= 'z'; ++code)
        if (pressed[code]) letterPressed = static_cast<unsigned char>(code);

    // -1 stands for no digit, since 0 is a digit itself.
    digitPressed = -1;
    // Searched downwards and stopped at the first match: 3 and 7 pressed together give 7.
    for (int digit = 9; digit >= 0; --digit) {
        if (pressed['0' + digit]) {
            digitPressed = digit;
            break;
        }
    }
    anyDigitPressed = digitPressed != -1;
}

// The first rule that matches decides the texts. Arrows leave keyDown as it
// was; escape and backspace name themselves in keyDownExtended only, after
// every printable rule. The window system types "{", "}", "!", "'" and "\" as
// characters of their own rather than as shifted keys, so those characters
// count as the keys the rules name.
void KEYBOARD::typedText() {
    // The texts, and keyDownCtrl from the key code that typed them.
    static const TypedTextRule firstGroup[] = {
        {&KEYBOARD::greaterDown, ">"}, {&KEYBOARD::commaDown, ","},     {&KEYBOARD::questionDown, "?"},
        {&KEYBOARD::tildeDown, "~"},   {&KEYBOARD::backquoteDown, "`"}, {&KEYBOARD::lessDown, "<"},
        {&KEYBOARD::plusDown, "+"},    {&KEYBOARD::minusDown, "-"},     {&KEYBOARD::equalsDown, "="},
    };
    // Tried after the quotes. Backslash and exclamation mark carry two codes, because each can
    // arrive from its key or as a character of its own, and the ctrl state must come from the code
    // that was pressed.
    static const TypedTextRule secondGroup[] = {
        {&KEYBOARD::colonDown, ":"},
        {&KEYBOARD::semicolonDown, ";"},
        {&KEYBOARD::asteriskDown, "*"},
        {&KEYBOARD::slashDown, "/"},
        {&KEYBOARD::backslashDown, "\\", '\\', 220},
        {&KEYBOARD::atDown, "@"},
        {&KEYBOARD::hashDown, "#"},
        {&KEYBOARD::dollarDown, "$"},
        {&KEYBOARD::percentDown, "%"},
        {&KEYBOARD::caretDown, "^"},
        {&KEYBOARD::ampersandDown, "&"},
        {&KEYBOARD::barDown, "|"},
        {&KEYBOARD::exclamationDown, "!", '!', '1'},
        {&KEYBOARD::underscoreDown, "_"},
    };
    // The code must be the one that went down, since pressedCtrl is false for a code without a
    // press this frame.
    auto both = [this](const char* text, int code) {
        keyDown = text;
        keyDownExtended = text;
        keyDownCtrl = pressedCtrl[code];
    };
    // The character's own code when it went down, else the key that types it with shift.
    auto typedBy = [this](int character, int key) { return pressed[character] ? character : key; };

    // Space outranks every other key and is the one printable key whose two texts differ.
    if (spaceDown) {
        keyDown = " ";
        keyDownExtended = "space";
        keyDownCtrl = pressedCtrl[' '];
        return;
    }
    // A brace comes from shift with the bracket key or from its own character; typedBy picks the
    // code that holds the ctrl state.
    if ((shift && bracketLeftDown) || pressed['{']) return both("{", typedBy('{', '['));
    if ((shift && bracketRightDown) || pressed['}']) return both("}", typedBy('}', ']'));
    // Parentheses count only with shift held.
    if (shift && parenLeftDown) return both("(", '(');
    if (shift && parenRightDown) return both(")", ')');
    if (!shift && bracketLeftDown) return both("[", '[');
    if (!shift && bracketRightDown) return both("]", ']');
    // With shift held a period matches no rule here, and the later ones are tried.
    if (!shift && periodDown) return both(".", '.');
    // The first character of each text is also the key code of its flag in codeRows, so these rows
    // need no code of their own. Within the group the earlier row wins.
    for (const TypedTextRule& key : firstGroup)
        if (this->*key.down) return both(key.text, key.text[0]);
    // The quote key gives a double quote with shift and a single one without; the ctrl state comes
    // from the same code either way.
    if (quoteDown) return both(shift ? "\"" : "'", '"');
    if (pressed['\'']) return both("'", '\'');
    for (const TypedTextRule& key : secondGroup) {
        // For the backslash this is 220, for the colon the character ':' itself.
        const int code = key.code >= 0 ? key.code : key.text[0];
        if (this->*key.down) return both(key.text, code);
        // Reached when the key's flag is not set: the character's own code then supplies both the
        // match and the ctrl state.
        if (key.character >= 0 && pressed[key.character]) return both(key.text, key.character);
    }
    // Listed in order of precedence: left wins over right, up and down when several are pressed in
    // one frame.
    static const std::pair<int, const char*> arrows[] = {{keyArrowLeft, "arrowLeft"},
                                                         {keyArrowRight, "arrowRight"},
                                                         {keyArrowUp, "arrowUp"},
                                                         {keyArrowDown, "arrowDown"}};
    for (const auto& [code, name] : arrows) {
        if (!pressed[code]) continue;
        keyDownExtended = name;
        keyDownCtrl = pressedCtrl[code];
        return;
    }
    // Letters come after punctuation and arrows, so a letter pressed in the same frame as one of
    // those is not reported in the texts. Its case follows the code that went down.
    if (letterPressed != 255) return both(String(1, static_cast<char>(letterPressed)).c_str(), letterPressed);
    // Shift with 1 never gets here, as the exclamation rule has already returned.
    if (digitPressed != -1) return both(String(digitPressed).c_str(), '0' + digitPressed);
    // Without a new press the text is emptied, so a held key types once and does not repeat.
    keyDown = "";
    // Escape wins over backspace, which is named "delete" here.
    keyDownExtended = escapeDown ? "escape" : backspaceDown ? "delete" : "";
    // False when neither key went down, so no ctrl state is left over from an earlier frame.
    keyDownCtrl = escapeDown ? pressedCtrl[27] : backspaceDown && pressedCtrl[keyBackspace];
}
