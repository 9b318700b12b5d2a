#include "replaceFile.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <vector>

namespace {

// What writing over the file in place would leave: an existing file keeps
// its permissions, a new one gets 0666 less the process's umask.
mode_t fileMode(const char* name) {
    struct stat existing;
    if (stat(name, &existing) == 0 && S_ISREG(existing.st_mode)) return existing.st_mode & 07777;
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

bool syncToDisk(const char* name) {
    const int fd = open(name, O_RDONLY);
    if (fd < 0) return false;
    const bool synced = fsync(fd) == 0;
    return close(fd) == 0 && synced;
}

}  // namespace

bool replaceFile(const String& name, const std::function<bool(std::ostream& out)>& write) {
    if (name.empty()) return false;
    String pattern = name + ".saving-XXXXXX";
    std::vector<char> temporary(pattern.begin(), pattern.end());
    temporary.push_back('\0');
    const int fd = mkstemp(temporary.data());
    if (fd < 0) return false;
    const bool modeSet = fchmod(fd, fileMode(name.c_str())) == 0;
    close(fd);

    bool written = false;
    if (modeSet) {
        std::ofstream out(temporary.data(), std::ios::binary | std::ios::trunc);
        written = out && write(out);
        out.flush();
        written = written && out.good();
        out.close();
        written = written && !out.fail();
    }
    if (written && syncToDisk(temporary.data()) && std::rename(temporary.data(), name.c_str()) == 0) return true;
    std::remove(temporary.data());
    return false;
}
