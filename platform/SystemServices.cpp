#include "SystemServices.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>

extern char** environ;

namespace fs = std::filesystem;

bool pathExists(const std::string& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0;
}

bool pathIsPipe(const std::string& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISFIFO(status.st_mode);
}

bool makeFolder(const std::string& path) {
    ::mkdir(path.c_str(), 0777);
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

std::vector<std::string> listFolder(const std::string& path) {
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator entry(path, error), end; !error && entry != end; entry.increment(error))
        names.push_back(entry->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

namespace {

// True when candidate is folder itself or lies somewhere inside it.
bool isWithin(const fs::path& candidate, const fs::path& folder) {
    auto mismatch = std::mismatch(folder.begin(), folder.end(), candidate.begin(), candidate.end());
    return mismatch.first == folder.end();
}

// The file is copied to a new file beside the target, which takes the target's name once it
// is whole: a program started from the old file (a release running while it is built again)
// or a reader of it keeps the file it opened, and a failed copy leaves the old one as it was.
// A link has the file it names replaced; a file we may not write to stays, as it would when
// written in place.
bool replaceWithCopy(const std::string& source, fs::path target) {
    std::error_code error;
    if (fs::is_symlink(target, error)) {
        const fs::path linked = fs::canonical(target, error);
        if (!error) target = linked;
    }
    const fs::file_status existing = fs::status(target, error);
    if (fs::exists(existing) && (!fs::is_regular_file(existing) || access(target.c_str(), W_OK) != 0)) return false;
    if (fs::exists(existing) && fs::equivalent(source, target, error)) return false;
    std::string pattern = target.string() + ".copying-XXXXXX";
    const int fd = mkstemp(&pattern[0]);
    if (fd < 0) return false;
    close(fd);
    fs::copy_file(source, pattern, fs::copy_options::overwrite_existing, error);
    if (!error && std::rename(pattern.c_str(), target.c_str()) == 0) return true;
    std::remove(pattern.c_str());
    return false;
}

}  // namespace

bool copyEntry(const std::string& source, const std::string& destination) {
    std::error_code error;
    fs::file_status status = fs::status(source, error);
    if (error || !fs::exists(status)) return false;

    fs::path target = destination;
    if (fs::is_directory(status)) {
        fs::path from = fs::weakly_canonical(source, error);
        if (error) return false;
        fs::path to = fs::weakly_canonical(target, error);
        if (error || isWithin(to, from)) return false;
        // From the resolved source, so a linked folder copies its contents.
        fs::copy(from, target,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing | fs::copy_options::copy_symlinks,
                 error);
        return !error;
    }
    if (fs::is_directory(target, error)) target /= fs::path(source).filename();
    return replaceWithCopy(source, target);
}

namespace {

class SpawnActions {
public:
    SpawnActions() { posix_spawn_file_actions_init(&actions); }
    ~SpawnActions() { posix_spawn_file_actions_destroy(&actions); }
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;
    posix_spawn_file_actions_t actions;
};

// The engine ignores broken pipes; the program it runs starts with the default,
// as it would from a shell.
class SpawnAttributes {
public:
    SpawnAttributes() {
        posix_spawnattr_init(&attributes);
        sigset_t defaults;
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGPIPE);
        posix_spawnattr_setsigdefault(&attributes, &defaults);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    }
    ~SpawnAttributes() { posix_spawnattr_destroy(&attributes); }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;
    posix_spawnattr_t attributes;
};

}  // namespace

std::string runProgram(const std::string& program, const std::string& argument, const std::string& folder) {
    const std::string failure = "error";
    if (program.empty()) return failure;

    int output[2];
    if (pipe2(output, O_CLOEXEC) != 0) return failure;

    SpawnActions spawn;
    posix_spawn_file_actions_addopen(&spawn.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&spawn.actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&spawn.actions, output[1], STDERR_FILENO);
    if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&spawn.actions, folder.c_str());

    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    if (!argument.empty()) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    SpawnAttributes start;
    pid_t child;
    int started = posix_spawnp(&child, program.c_str(), &spawn.actions, &start.attributes, argv.data(), environ);
    close(output[1]);
    if (started != 0) {
        close(output[0]);
        return failure;
    }

    std::string text;
    char buffer[4096];
    while (true) {
        ssize_t got = read(output[0], buffer, sizeof buffer);
        if (got > 0)
            text.append(buffer, size_t(got));
        else if (got == 0 || errno != EINTR)
            break;
    }
    close(output[0]);
    int status;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {}
    return text;
}
