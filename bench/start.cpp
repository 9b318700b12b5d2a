// The start of the sample game: from launch to its first frame on the screen
// (the swap after its first drawing, which the engine marks in the file named
// by ORRERY_FRAME_MARK), beside a bare program that opens the same GLUT window
// and swaps one cleared frame: the floor that starting a process, loading the
// GL driver and opening a window set on this machine. After one start of each
// (the file caches warm, the game's kept files written), three of each run
// interleaved; the medians are printed, their ratio, and the game's start in
// phases, timed by when each phase's line reaches the main log (its own time
// stamps count whole seconds).
//
// The game runs from a copy of game/ (beside a link to tools/, where it finds
// the developer assets), with a home folder of its own, alerts on standard
// error and the null sound device, as the engine tests run it.
//
// Run under tools/with-xvfb; the bare program is bench/bare_window.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ratio.hpp"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// The phases of the game's start, each ending with its line in the main log.
struct Phase {
    const char* line;
    const char* name;
};
const Phase phases[] = {
    {"start engine", "process start, libraries loaded"},
    {"user script load success", "Lua tables, main.lua read"},
    {"hardware init success", "window, GL context, hardware probe"},
    {"draw init success", "text, audio, water, mirrors, editor, glow, blur, programs"},
    {"user script run success", "the game's main()"},
};
const int phaseCount = sizeof phases / sizeof phases[0];
const char* const firstFramePhase = "first frame drawn and swapped";

// The seconds from launch to each phase's end (or -1 where the line never
// came) and to the first frame.
struct Start {
    std::vector<double> phaseEnds = std::vector<double>(phaseCount, -1);
    double firstFrame = -1;
};

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The text of a main-log line without its time stamp ("[m/d/y h:m:s]: ").
std::string withoutStamp(const std::string& line) {
    const size_t end = line.find("]: ");
    return line[0] == '[' && end != std::string::npos ? line.substr(end + 3) : line;
}

class Launcher {
public:
    explicit Launcher(const fs::path& work) : work_(work) {}

    // Starts the program (the game when game is true) and times it until its
    // first frame, then, once it has drawn that many frames, ends it. False
    // when it did not get there in time.
    bool run(bool game, Start& start, int frames = 1) {
        const fs::path home = work_ / "home", logs = home / ".local/share/org.orrery.engine/logs";
        const fs::path mark = work_ / "marks" / "frame";
        fs::remove_all(home);
        fs::create_directories(logs);
        fs::create_directories(mark.parent_path());
        fs::remove(mark);

        const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (watch < 0) return false;
        inotify_add_watch(watch, mark.parent_path().c_str(), IN_CLOSE_WRITE);
        inotify_add_watch(watch, logs.c_str(), IN_MODIFY);

        const Clock::time_point launched = Clock::now();
        const pid_t child = fork();
        if (child == 0) {
            setenv("HOME", home.c_str(), 1);
            unsetenv("XDG_DATA_HOME");
            setenv("ORRERY_RESOURCES", (work_ / "game").c_str(), 1);
            setenv("ORRERY_FRAME_MARK", mark.c_str(), 1);
            setenv("ORRERY_ALERTS", "stderr", 1);
            setenv("ALSOFT_DRIVERS", "null", 1);
            if (chdir((work_ / "game").c_str()) != 0) _exit(127);
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, 1);
            dup2(quiet, 2);
            const char* program = game ? ORRERY_ENGINE_BINARY : ORRERY_BARE_WINDOW_BINARY;
            execl(program, program, static_cast<char*>(nullptr));
            _exit(127);
        }
        bool framed = false;
        std::ifstream log;
        std::string pending;
        while (secondsSince(launched) < 120) {
            pollfd wait{watch, POLLIN, 0};
            poll(&wait, 1, 100);
            char events[4096];
            while (read(watch, events, sizeof events) > 0) {}
            const double now = secondsSince(launched);
            readLines(logs / "main.log", log, pending, start, now);
            const int drawn = framesDrawn(mark);
            if (drawn > 0 && !framed) {
                start.firstFrame = now;
                framed = true;
            }
            if (drawn >= frames) break;
            int status;
            if (waitpid(child, &status, WNOHANG) == child) break;
        }
        close(watch);
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        return framed;
    }

private:
    // The number the frame mark holds; 0 before the first frame.
    static int framesDrawn(const fs::path& mark) {
        std::ifstream file(mark);
        int frames = 0;
        file >> frames;
        return frames;
    }

    // Stamps each whole line that has reached the log since the last call.
    static void readLines(const fs::path& file, std::ifstream& log, std::string& pending, Start& start, double now) {
        if (!log.is_open()) {
            log.open(file);
            if (!log.is_open()) return;
        }
        log.clear();
        char c;
        while (log.get(c)) {
            if (c != '\n') {
                pending += c;
                continue;
            }
            const std::string text = withoutStamp(pending);
            pending.clear();
            // A phase's line counts once the phase before it has ended (the
            // hardware's line comes once among the Lua tables too).
            for (int k = 0; k < phaseCount; ++k)
                if (text == phases[k].line && start.phaseEnds[k] < 0 && (k == 0 || start.phaseEnds[k - 1] >= 0))
                    start.phaseEnds[k] = now;
        }
    }

    fs::path work_;
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}

// A copy of game/ with tools/ linked beside it.
bool prepareGame(const fs::path& work) {
    std::error_code failed;
    fs::copy(fs::path(ORRERY_SOURCE_ROOT) / "game", work / "game", fs::copy_options::recursive, failed);
    if (failed) return false;
    fs::create_directory_symlink(fs::path(ORRERY_SOURCE_ROOT) / "tools", work / "tools", failed);
    return !failed;
}

}  // namespace

int main(int argc, char** argv) {
    readShortRun(argc, argv);
    if (std::getenv("DISPLAY") == nullptr) {
        std::printf("no display: run under tools/with-xvfb\n");
        return 1;
    }
    char pattern[] = "/tmp/orrery-start-XXXXXX";
    if (mkdtemp(pattern) == nullptr) return 1;
    const fs::path work(pattern);
    if (!prepareGame(work)) {
        std::printf("could not copy the sample game to %s\n", work.c_str());
        return 1;
    }
    Launcher launcher(work);

    // The warm start draws frames until the game has baked its floor (in its
    // second frame) and kept the bakes, as a player's first start leaves them.
    // The short run starts each program once, cold.
    Start warm;
    bool fine = shortRun || (launcher.run(false, warm) && launcher.run(true, warm, 5));
    std::vector<Start> games, bares;
    const int runs = shortRun ? 1 : 3;
    for (int k = 0; fine && k < runs; ++k) {
        Start bare, game;
        fine = launcher.run(false, bare) && launcher.run(true, game);
        bares.push_back(bare);
        games.push_back(game);
    }
    fs::remove_all(work);
    if (!fine) {
        std::printf("a start did not reach its first frame\n");
        return 1;
    }

    // A phase's time is the median of its own times, from the end of the phase before.
    auto medianOf = [](const std::vector<Start>& starts, int phase) {
        std::vector<double> values;
        for (const Start& s : starts) {
            const double end = phase < phaseCount ? s.phaseEnds[phase] : s.firstFrame;
            const double begin = phase > 0 ? s.phaseEnds[phase - 1] : 0;
            values.push_back(begin >= 0 && end >= 0 ? end - begin : -1);
        }
        return median(values);
    };
    auto firstFrame = [](const std::vector<Start>& starts) {
        std::vector<double> values;
        for (const Start& s : starts) values.push_back(s.firstFrame);
        return median(values);
    };
    const double game = firstFrame(games), bare = firstFrame(bares);
    std::printf("sample game, launch to first frame: %.3f s (median of %d)\n", game, runs);
    for (int k = 0; k <= phaseCount; ++k)
        std::printf("  %-60s %.3f s\n", k < phaseCount ? phases[k].name : firstFramePhase, medianOf(games, k));
    std::printf("bare GLUT window, launch to first frame: %.3f s (median of %d)\n", bare, runs);
    std::printf("sample game's start vs the bare window: %.2fx the time\n", game / bare);
    return 0;
}
