#pragma once

// Scratch folders and environment settings that undo themselves, for the
// tests of paths, the operating-system layer and the logs.

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

#include "MacOs.hpp"

class ScopedEnv {
public:
    // value null unsets the variable for the scope.
    ScopedEnv(const char* name, const char* value) : name(name) {
        const char* old = std::getenv(name);
        hadValue = old != nullptr;
        if (hadValue) oldValue = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (hadValue)
            setenv(name.c_str(), oldValue.c_str(), 1);
        else
            unsetenv(name.c_str());
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name;
    std::string oldValue;
    bool hadValue;
};

// The engine's resource folder for the scope; the next test finds the one it
// had.
class ScopedResourceBase {
public:
    explicit ScopedResourceBase(const std::string& folder)
        : oldBase(os()->resourceBase), oldKnown(os()->resourceBaseKnown) {
        os()->resourceBase = folder;
        os()->resourceBaseKnown = true;
    }
    ~ScopedResourceBase() {
        os()->resourceBase = oldBase;
        os()->resourceBaseKnown = oldKnown;
    }
    ScopedResourceBase(const ScopedResourceBase&) = delete;
    ScopedResourceBase& operator=(const ScopedResourceBase&) = delete;

private:
    String oldBase;
    bool oldKnown;
};

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "orrery-test-XXXXXX").string();
        path = mkdtemp(&pattern[0]) ? pattern : std::string();
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string operator/(const std::string& name) const { return path + "/" + name; }
    std::string path;
};

// For the scope, a write that would make a file longer than bytes fails as
// on a full disk (with EFBIG; the signal it also raises is ignored).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit lower = old;
        lower.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lower);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old;
    void (*oldHandler)(int);
};

inline void writeFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

inline std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The texts of a log file's lines without their time stamps. A line without a
// well-formed stamp ("[month/day/year hour:minute:second]: ", no leading zeros)
// is kept whole behind a "!" mark, so it cannot pass for a logged text.
inline std::vector<std::string> logLineTexts(const std::string& file) {
    static const std::regex stamped(R"(^\[([1-9]|1[0-2])/([1-9]|[12][0-9]|3[01])/[1-9][0-9]{3} )"
                                    R"(([0-9]|1[0-9]|2[0-3]):([0-9]|[1-5][0-9]):([0-9]|[1-5][0-9])\]: (.*)$)");
    std::vector<std::string> texts;
    std::istringstream lines(readFile(file));
    std::string line;
    while (std::getline(lines, line)) {
        std::smatch match;
        texts.push_back(std::regex_match(line, match, stamped) ? match[6].str() : "!" + line);
    }
    return texts;
}

// The lines of the main log that a run with that home wrote, without their stamps.
inline std::vector<std::string> mainLogTexts(const std::string& home) {
    return logLineTexts(home + "/.local/share/org.orrery.engine/logs/main.log");
}

// A scratch folder that a threadsafe death-test child shares with its parent:
// the child runs the test body again and adopts the parent's folder through
// the environment instead of making its own.
class SharedTempFolder {
public:
    SharedTempFolder() {
        const char* inherited = std::getenv(variable);
        if (inherited) {
            path = inherited;
            return;
        }
        owned.reset(new TempFolder);
        path = owned->path;
        setenv(variable, path.c_str(), 1);
    }
    ~SharedTempFolder() {
        if (owned) unsetenv(variable);
    }
    SharedTempFolder(const SharedTempFolder&) = delete;
    SharedTempFolder& operator=(const SharedTempFolder&) = delete;

    std::string operator/(const std::string& name) const { return path + "/" + name; }
    std::string path;

private:
    static constexpr const char* variable = "ORRERY_TEST_SHARED_FOLDER";
    std::unique_ptr<TempFolder> owned;
};

// A scratch home shared with a threadsafe death-test child: HOME points at it
// and XDG_DATA_HOME is unset, so the logs the child opens land in it.
class SharedHome : public SharedTempFolder {
    ScopedEnv setHome{"HOME", path.c_str()};
    ScopedEnv noXdg{"XDG_DATA_HOME", nullptr};
};
