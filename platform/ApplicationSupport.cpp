/*
 * Works out the per-user data folder and creates it, parents first. Creation uses the
 * tilde-expanded path while the unexpanded one is returned, so callers must expand it before
 * opening files.
 */
#include "ApplicationSupport.hpp"

#include "TildeExpansion.hpp"

#include <sys/stat.h>
#include <cstdlib>

const char* const bundleIdentifier = "org.orrery.engine";

namespace {

bool isFolder(const std::string& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace

bool makeFolders(const std::string& absolutePath) {
    // Starting at 1 skips the root slash: "/a/b" tries "/a", then the whole path once no slash is
    // left.
    for (size_t slash = absolutePath.find('/', 1);; slash = absolutePath.find('/', slash + 1)) {
        std::string prefix = absolutePath.substr(0, slash);
        if (!prefix.empty() && !isFolder(prefix)) ::mkdir(prefix.c_str(), 0777);
        if (slash == std::string::npos) break;
    }
    // Failures of mkdir are ignored above; this check alone decides the result.
    return isFolder(absolutePath);
}

std::string userDataFolder() {
    const char* configured = std::getenv("XDG_DATA_HOME");
    // The XDG rules ignore a relative setting.
    std::string folder = configured && configured[0] == '/' ? configured : "~/.local/share";
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    std::string expanded = expandTilde(folder);
    if (expanded[0] == '/') makeFolders(expanded);  // never create a literal "~" folder

    return folder;
}
