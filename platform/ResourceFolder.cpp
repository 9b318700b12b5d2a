/*
 * Builds folder and program paths from the environment, the working folder and the link
 * /proc/self/exe. Both system reads start with a 256-byte buffer and double it until the answer
 * fits. Nothing is cached, so each call sees the present state.
 */
#include "ResourceFolder.hpp"

#include <unistd.h>
#include <cerrno>
#include <cstdlib>

namespace {

std::string currentFolder() {
    std::string buffer(256, '\0');
    while (getcwd(&buffer[0], buffer.size()) == nullptr) {
        if (errno != ERANGE) return "/";  // the working folder is gone: fall back to the root
        buffer.resize(buffer.size() * 2);
    }
    buffer.resize(buffer.find('\0'));
    return buffer;
}

}  // namespace

std::string lookUpResourceFolder() {
    const char* configured = std::getenv("ORRERY_RESOURCES");
    std::string folder = configured && *configured ? configured : currentFolder();
    if (folder[0] != '/') {
        std::string base = currentFolder();
        // The base may be the root itself, which already ends in "/": "data" then gives "/data/",
        // not "//data/".
        if (base.back() != '/') base += '/';
        folder = base + folder;
    }
    if (folder.back() != '/') folder += '/';
    return folder;
}

std::string programFile() {
    std::string path(256, '\0');
    for (;;) {
        ssize_t length = readlink("/proc/self/exe", &path[0], path.size());
        if (length < 0) return "";
        // readlink cuts a long path without an error, so a completely filled buffer counts as cut:
        // 256 of 256 bytes leads to another try with 512.
        if (static_cast<size_t>(length) < path.size()) {
            path.resize(static_cast<size_t>(length));
            break;
        }
        path.resize(path.size() * 2);
    }
    return path;
}

std::string programToolsFolder() {
    const std::string path = programFile();
    if (path.empty()) return "";
    return path.substr(0, path.rfind('/') + 1) + "tools/";
}
