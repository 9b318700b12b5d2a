#include "toolsAsset.hpp"

#include <string>

#include "ResourceFolder.hpp"

bool findToolsAsset(const String& name, Path& found) {
    const String candidates[] = {String("../tools/") + name, String("../../tools/") + name, name};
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
