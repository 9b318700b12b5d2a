#pragma once

// The six channel log files: main, renderer, audio, text, script and video.
// Each line carries a local-time stamp; each file is rewritten at its first
// line of a run and flushed after every line.

#include <ctime>
#include <fstream>
#include <string>

#include "HelperLibString.hpp"
#include "Types.hpp"
#include "os.h"

// The marker that ends a line built with <<.
struct LogFileStop {};
extern const LogFileStop endLine;

class LogFile {
public:
    LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // Each writes one complete line at once; the pending << line is untouched.
    void write(const std::string& text);
    void write(const char* text);
    void write(int value);
    void write(unsigned int value);          // "(uint)" + decimal
    void write(float value);                 // six decimals
    void write(double value);                // six decimals, like float
    void write(const FloatVector2d& value);  // "[x] " x "[y] " y, short number form
    void write(const FloatVector3d& value);
    void write(const IntVector2d& value);

    // Creates the log folder if needed, names the file "<name>.log" in it
    // and starts it with "Logfile started...".
    void start(const char* name);

    // The pending line that the << operators build.
    void append(const std::string& text);
    void finishLine();  // writes the pending line, then empties it

private:
    Path path;
    std::ofstream stream;
    String pending;
    bool toldUnwritable = false;  // standard error heard of a failed open
};

// One class per channel, each naming its file; Logs builds the same six.
class MainLogFile : public LogFile {
public:
    MainLogFile() { start("main"); }
};
class RendererLogFile : public LogFile {
public:
    RendererLogFile() { start("renderer"); }
};
class AudioLogFile : public LogFile {
public:
    AudioLogFile() { start("audio"); }
};
class TextLogFile : public LogFile {
public:
    TextLogFile() { start("text"); }
};
class ScriptLogFile : public LogFile {
public:
    ScriptLogFile() { start("script"); }
};
class VideoLogFile : public LogFile {
public:
    VideoLogFile() { start("video"); }
};

// Each appends to the pending line and returns the same log. The numbers and
// vectors take another form than with write.
LogFile& operator<<(LogFile& log, const std::string& text);
LogFile& operator<<(LogFile& log, const char* text);
LogFile& operator<<(LogFile& log, int value);
LogFile& operator<<(LogFile& log, unsigned int value);          // "(uint)" + decimal
LogFile& operator<<(LogFile& log, unsigned long value);         // plain decimal
LogFile& operator<<(LogFile& log, float value);                 // six decimals
LogFile& operator<<(LogFile& log, double value);                // six decimals, like float
LogFile& operator<<(LogFile& log, bool value);                  // "true" / "false"
LogFile& operator<<(LogFile& log, const FloatVector2d& value);  // "[x] " x " [y] " y, six decimals
LogFile& operator<<(LogFile& log, const FloatVector3d& value);
// Writes the pending line and empties it.
LogFile& operator<<(LogFile& log, const LogFileStop& stop);

// The channels in order; logs()[k] is channel k.
enum LogChannel { logMain = 0, logRenderer, logAudio, logText, logScript, logVideo, logChannelCount };

// The six channel logs, built in channel order by the first logs() call.
class Logs {
public:
    Logs();
    void init() {}

    LogFile channels[logChannelCount];
};

// The first of the six channel logs; logs()[k] (or logs() + k) is channel k.
LogFile* logs();

// The application's folder in the per-user application-support folder, named
// by the bundle identifier, as a path text ("~" stands for the home folder).
String applicationFolderText();

// "[" month "/" day "/" year " " hour ":" minute ":" second "]: ", no leading zeros.
String logTimeStamp(const std::tm& local);
