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
        if (base.back() != '/') base += '/';
        folder = base + folder;
    }
    if (folder.back() != '/') folder += '/';
    return folder;
}
