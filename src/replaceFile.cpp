#include "replaceFile.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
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

// The file a name stands for: a link is followed, so that the file it names
// is replaced and the link stays.
String linkedFile(const String& name) {
    struct stat entry;
    if (lstat(name.c_str(), &entry) != 0 || !S_ISLNK(entry.st_mode)) return name;
    char* resolved = realpath(name.c_str(), nullptr);
    if (!resolved) return name;  // a link to nothing yet is replaced itself
    const String file(resolved);
    std::free(resolved);
    return file;
}

// The temporary file beside name is made, handed to fill by its name, and
// renamed over name when fill wrote it whole.
bool replaceThrough(const String& given, const std::function<bool(const char* temporary)>& fill) {
    if (given.empty()) return false;
    const String name = linkedFile(given);
    // Only a file is replaced: a folder, a device or a pipe in the way stays,
    // and so does a file we may not write to (a read-only one), as it would
    // when written in place.
    struct stat existing;
    if (stat(name.c_str(), &existing) == 0 && (!S_ISREG(existing.st_mode) || access(name.c_str(), W_OK) != 0))
        return false;
    // The temporary is named after the file, its name cut where the file's own
    // is so long that the ending would pass the longest name a folder takes.
    const char ending[] = ".saving-XXXXXX";
    const size_t nameStart = name.rfind('/') + 1;  // 0 without a folder
    const size_t longest = NAME_MAX - (sizeof ending - 1);
    String pattern = String(name.substr(0, nameStart + std::min(name.size() - nameStart, longest))) + ending;
    std::vector<char> temporary(pattern.begin(), pattern.end());
    temporary.push_back('\0');
    const int fd = mkstemp(temporary.data());
    if (fd < 0) return false;
    const bool modeSet = fchmod(fd, fileMode(name.c_str())) == 0;
    close(fd);

    if (modeSet && fill(temporary.data()) && syncToDisk(temporary.data()) &&
        std::rename(temporary.data(), name.c_str()) == 0)
        return true;
    std::remove(temporary.data());
    return false;
}

}  // namespace

bool replaceFile(const String& name, const std::function<bool(std::ostream& out)>& write) {
    return replaceThrough(name, [&write](const char* temporary) {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        bool written = out && write(out);
        out.flush();
        written = written && out.good();
        out.close();
        return written && !out.fail();
    });
}

bool replaceFileStdio(const String& name, const std::function<bool(std::FILE* out)>& write) {
    return replaceThrough(name, [&write](const char* temporary) {
        std::FILE* out = std::fopen(temporary, "wb");
        if (!out) return false;
        const bool written = write(out) && !std::ferror(out);
        // Buffered bytes only reach the disk at the close, so a full disk shows up there.
        return std::fclose(out) == 0 && written;
    });
}
