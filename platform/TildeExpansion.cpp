/*
 * Finds the home folder and puts it in place of a leading "~", leaving the path unchanged when no
 * home is known.
 */
#include "TildeExpansion.hpp"

#include <pwd.h>
#include <unistd.h>
#include <cstdlib>

std::string homeFolder() {
    std::string home;
    const char* fromEnvironment = std::getenv("HOME");
    // An empty HOME counts as unset and leads to the password database.
    if (fromEnvironment && *fromEnvironment) {
        home = fromEnvironment;
    } else if (const passwd* entry = getpwuid(getuid())) {
        if (entry->pw_dir) home = entry->pw_dir;
    }
    while (home.size() > 1 && home.back() == '/') home.pop_back();
    return home;
}

std::string expandTilde(const std::string& path) {
    if (path.empty() || path[0] != '~') return path;
    if (path.size() > 1 && path[1] != '/') return path;  // "~user" forms stay as they are
    std::string home = homeFolder();
    if (home.empty()) return path;
    std::string rest = path.substr(1);
    // With "/" as home, "~/a" gives "/a" instead of "//a"; a lone "~" has no rest and still
    // becomes "/".
    if (home == "/" && !rest.empty()) return rest;
    return home + rest;
}
