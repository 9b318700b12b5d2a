/*
 * Builds the ordered list of places where one of the engine's files may lie and picks the first
 * that exists. The search and the error message both take their list from toolsAssetPlaces, so the
 * message names exactly the places searched.
 */
#include "toolsAsset.hpp"

#include <string>

#include "ResourceFolder.hpp"

namespace {

Path absolutePath(const String& text) {
    Path path;
    path.setAbsolute(text);
    return path;
}

}  // namespace

Array<Path> toolsFolders() {
    Array<Path> folders;
    folders.pushBack(Path("../tools/"));
    folders.pushBack(Path("../../tools/"));
    const std::string own = programToolsFolder();
    // Must stay last: toolsAssetPlaces takes the first two entries as relative folders and a
    // third, if present, as absolute.
    if (!own.empty()) folders.pushBack(absolutePath(own));
    return folders;
}

Array<Path> toolsAssetPlaces(const String& name, ToolsAssetOrder order) {
    const Array<Path> folders = toolsFolders();
    Array<Path> places;
    if (order == ToolsAssetOrder::resourceFolderFirst) places.pushBack(Path(name));
    places.pushBack(Path(folders[0].getRelative() + name));
    places.pushBack(Path(folders[1].getRelative() + name));
    if (order == ToolsAssetOrder::toolsFolderFirst) places.pushBack(Path(name));
    // The program's own tools folder serves a game folder anywhere else.
    if (folders.size() > 2) places.pushBack(absolutePath(folders[2].getAbsolute() + name));
    return places;
}

bool findToolsAsset(const String& name, Path& found, ToolsAssetOrder order) {
    for (const Path& place : toolsAssetPlaces(name, order)) {
        if (os()->fileExists(place)) {
            found = place;
            return true;
        }
    }
    // found is set on failure too, so a caller can still show or try the plain name.
    found = Path(name);
    return false;
}

String notFoundIn(const String& message, const String& name, ToolsAssetOrder order) {
    String places;
    for (const Path& place : toolsAssetPlaces(name, order))
        places += (places.empty() ? "" : ", ") + place.getAbsolute();
    return message + " Looked for in " + places;
}

String shownPath(const Path& path) {
    // A path set only as absolute has an empty relative part, so its absolute form is shown.
    return path.set() && path.getRelative().empty() ? path.getAbsolute() : path.getRelative();
}
