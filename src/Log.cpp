/*
 * Writes time-stamped text lines to one file per named channel. The first call of logs() builds
 * the channels, and each start makes the folders, fixes the path and writes an opening line. After
 * that write puts out a whole line at once, while operator<< gathers pieces in pending until
 * endLine sends them through the same write. The file is opened by write itself, whenever it finds
 * the stream closed.
 */
#include "Log.hpp"

#include "ApplicationSupport.hpp"

#include <cstdio>

const LogFileStop endLine{};

namespace {

// A name's position is its channel's index in the array logs() returns, and the name becomes the
// file name. Keep as many names as logChannelCount: a missing one would be a null pointer in
// start.
const char* const channelNames[logChannelCount] = {"main", "renderer", "audio", "text", "script", "video"};

// A "~" text stays relative so that it resolves from the home folder; an
// absolute one (from $XDG_DATA_HOME) is taken as it is.
Path folderPath(const String& text) {
    Path path;
    if (!text.empty() && text[0] == '~')
        path.setRelative(text);
    else
        path.setAbsolute(text);
    return path;
}

// The result of mkdir is not looked at; a folder that could not be made shows up when write fails
// to open the file.
void makeFolderIfMissing(const Path& folder) {
    if (!os()->folderExists(folder)) os()->mkdir(folder);
}

}  // namespace

String applicationFolderText() { return String(userDataFolder()) + "/" + bundleIdentifier; }

String logTimeStamp(const std::tm& local) {
    char stamp[96];
    // tm_mon counts from 0 and tm_year from 1900. Fields are not padded, so 07:08:09 reads 7:8:9.
    std::snprintf(stamp, sizeof stamp, "[%d/%d/%d %d:%d:%d]: ", local.tm_mon + 1, local.tm_mday, local.tm_year + 1900,
                  local.tm_hour, local.tm_min, local.tm_sec);
    return stamp;
}

LogFile::LogFile() {}

void LogFile::start(const char* name) {
    // userDataFolder() has made the base folders; these two are one level each.
    String application = applicationFolderText();
    makeFolderIfMissing(folderPath(application));
    makeFolderIfMissing(folderPath(application + "/logs"));
    // The path must be set before the write below, which opens the file.
    path = folderPath(application + "/logs/" + name + ".log");
    write("Logfile started...");
}

void LogFile::write(const std::string& text) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    if (!stream.is_open()) {
        // A failed open is tried again at the next line.
        stream.clear();
        // Opening empties the file, so an earlier run's log is replaced; lines written while the
        // stream stays open follow one another.
        stream.open(path.getAbsolute(), std::ios::out | std::ios::trunc);
        if (!stream.is_open()) {
            // The user looks for the logs: say once where they could not go.
            if (!toldUnwritable)
                std::fprintf(stderr, "orrery: the log file '%s' cannot be written\n", path.getAbsolute().c_str());
            toldUnwritable = true;
            return;
        }
    }
    stream << logTimeStamp(local) << text << '\n';
    // Flushed per line, so lines already written are not left in the stream's buffer if the
    // program ends abruptly.
    stream.flush();
}

// Null is logged as an empty line. The explicit std::string selects the overload above; a plain
// pointer would call this one again without end.
void LogFile::write(const char* text) { write(std::string(text ? text : "")); }
void LogFile::write(int value) { write(stringFunctions.toString(value)); }
void LogFile::write(unsigned int value) { write(stringFunctions.toString(value)); }
void LogFile::write(float value) { write(stringFunctions.toString(value)); }
void LogFile::write(double value) { write(stringFunctions.toString(value)); }

void LogFile::write(const FloatVector2d& value) { write("[x] " + String(value.x) + "[y] " + String(value.y)); }

void LogFile::write(const FloatVector3d& value) {
    write("[x] " + String(value.x) + "[y] " + String(value.y) + "[z] " + String(value.z));
}

void LogFile::write(const IntVector2d& value) { write("[x] " + String(value.x) + "[y] " + String(value.y)); }

void LogFile::append(const std::string& text) { pending += text; }

// The line gets the time at which it ends. A direct write made between pieces leaves pending alone
// and comes out first, and text that could not be written is dropped.
void LogFile::finishLine() {
    write(pending);
    pending.clear();
}

LogFile& operator<<(LogFile& log, const std::string& text) {
    log.append(text);
    return log;
}

LogFile& operator<<(LogFile& log, const char* text) { return log << std::string(text ? text : ""); }
LogFile& operator<<(LogFile& log, int value) { return log << stringFunctions.toString(value); }
LogFile& operator<<(LogFile& log, unsigned int value) { return log << stringFunctions.toString(value); }
LogFile& operator<<(LogFile& log, unsigned long value) { return log << stringFunctions.toString(value); }
LogFile& operator<<(LogFile& log, float value) { return log << stringFunctions.toString(value); }
LogFile& operator<<(LogFile& log, double value) { return log << stringFunctions.toString(value); }
LogFile& operator<<(LogFile& log, bool value) { return log << stringFunctions.toString(value); }

LogFile& operator<<(LogFile& log, const FloatVector2d& value) { return log << "[x] " << value.x << " [y] " << value.y; }

LogFile& operator<<(LogFile& log, const FloatVector3d& value) {
    return log << "[x] " << value.x << " [y] " << value.y << " [z] " << value.z;
}

// Chosen by the type of endLine alone; the object's content is not read.
LogFile& operator<<(LogFile& log, const LogFileStop&) {
    log.finishLine();
    return log;
}

Logs::Logs() {
    for (int k = 0; k < logChannelCount; ++k) channels[k].start(channelNames[k]);
}

LogFile* logs() {
    // Built on the first call and kept until the program exits. Callers get a pointer into it and
    // must not delete it.
    static Logs all;
    return all.channels;
}
