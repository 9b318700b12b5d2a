#include "toolsAsset.hpp"

#include <string>

#include "ResourceFolder.hpp"

bool findToolsAsset(const String& name, Path& found, ToolsAssetOrder order) {
    const String inTools = String("../tools/") + name, toolsAbove = String("../../tools/") + name;
    const bool own = order == ToolsAssetOrder::resourceFolderFirst;
    const String candidates[] = {own ? name : inTools, own ? inTools : toolsAbove, own ? toolsAbove : name};
    for (const String& candidate : candidates) {
        if (os()->fileExists(Path(candidate))) {
            found = Path(candidate);
            return true;
        }
    }
    const std::string tools = programToolsFolder();
    if (!tools.empty()) {
        Path own;
        own.setAbsolute(tools + name);
        if (os()->fileExists(own)) {
            found = own;
            return true;
        }
    }
    found = Path(name);
    return false;
}
