/*
 * Slices path texts into names, folders and extensions, and supplies the platform-neutral part of
 * the operating-system object. The slicing works on the stored text alone and never looks at the
 * disk; the getters for relative parts first check the kind, so an absolute path yields an empty
 * string there. Copying and running programs are handed on to helper functions, while the
 * remaining Os calls return fixed values.
 */
#include "os.h"

#include "SystemServices.hpp"

namespace {

// Index of the last "/" or "\" above index 0; index 0 is never examined.
size_t lastSeparator(const String& text) {
    // The test compares i before lowering it, so the body sees size - 1 down to 1, and a text of
    // zero or one character ends the loop before any index is used. "/a" therefore counts as
    // having no separator.
    for (size_t i = text.size(); i-- > 1;)
        if (text[i] == '/' || text[i] == '\\') return i;
    return std::string::npos;
}

String beforeFirstDot(const String& text) {
    size_t dot = text.find('.');
    return dot == std::string::npos ? text : String(text.substr(0, dot));
}

}  // namespace

Path::Path() : kind(relative) {}
Path::Path(const char* text) : text(text), kind(relative) {}
Path::Path(String text) : text(std::move(text)), kind(relative) {}

void Path::setRelative(String newText) {
    text = std::move(newText);
    kind = relative;
}

void Path::setAbsolute(String newText) {
    text = std::move(newText);
    kind = absolute;
}

void Path::clear() { text.clear(); }

bool Path::set() const { return !text.empty(); }

bool Path::operator==(const Path& other) const { return text == other.text; }
bool Path::operator!=(const Path& other) const { return !(text == other.text); }

// Looks at the text alone, in step with operator==, so a relative and an absolute path with equal
// texts are one Map key.
bool operator<(const Path& a, const Path& b) { return a.text < b.text; }

String Path::getRelative() const { return kind == relative ? text : String(); }

String Path::getRelativeNoExtension() const { return beforeFirstDot(getRelative()); }

String Path::getRelativeStem() const {
    const String relativeText = getRelative();
    const size_t separator = relativeText.find_last_of("/\\");
    const size_t dot = relativeText.rfind('.');
    // A dot left of the last separator belongs to a folder: "a.b/c" has its dot at 1 and separator
    // at 3 and comes back whole, while "a.b/c.d" is cut at 5 to "a.b/c".
    if (dot == std::string::npos || (separator != std::string::npos && dot < separator)) return relativeText;
    return String(relativeText.substr(0, dot));
}

String Path::getFilename() const {
    size_t separator = lastSeparator(text);
    return separator == std::string::npos ? text : String(text.substr(separator + 1));
}

String Path::getFilenameNoExtension() const { return beforeFirstDot(getFilename()); }

String Path::getExtension() const {
    size_t dot = text.rfind('.');
    return dot == std::string::npos ? String() : String(text.substr(dot + 1));
}

String Path::getRelativeDirectory() const {
    if (kind != relative) return String();
    size_t separator = lastSeparator(text);
    // Keeps the separator, so directory + file name gives the text back.
    return separator == std::string::npos ? String() : String(text.substr(0, separator + 1));
}

String Path::getRelativeTo(String base) const { return String(); }

Os::Os() : window(new OsWindow) {}

// The constructor allocated window and copying is deleted, so it is freed once.
Os::~Os() { delete window; }

std::string Os::execute(std::string program, std::string arguments, std::string folder) {
    return runProgram(program, arguments, folder);
}

bool Os::copy(Path source, Path destination) { return copyEntry(source.getAbsolute(), destination.getAbsolute()); }

int Os::time() { return 0; }

bool Os::yesNo(std::string question) { return true; }

bool Os::showMouse() { return true; }

bool Os::mkdir(Path path) { return false; }

bool Os::fileExists(Path path) { return false; }

Array<ScreenMode> Os::screenModes() { return Array<ScreenMode>(); }

Array<Path> Os::folderContents(Path path) { return Array<Path>(); }
