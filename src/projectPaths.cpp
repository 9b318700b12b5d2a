/*
 * Vets path texts in two stages, first by their characters and parts alone, then against the real
 * file system. readPathList sorts lines by the first test. readToolList runs it over what follows
 * the "DEST:" line, joins each accepted name to the source and target folders, and keeps it only
 * when staysInside agrees for both. Names turned down at either stage end up in the same refused
 * array.
 */
#include "projectPaths.hpp"
#include "MacOs.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// The cast keeps bytes from 0x80 up, such as parts of UTF-8 letters, from counting as control
// characters where char is signed.
bool isControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }

bool isSeparator(char c) { return c == '/' || c == '\\'; }

}  // namespace

bool safeRelativePath(const String& text) {
    if (text.empty() || isSeparator(text[0]) || text[0] == '~') return false;
    if (std::any_of(text.begin(), text.end(), isControl)) return false;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = start;
        while (end < text.size() && !isSeparator(text[end])) ++end;
        // Only a whole part equal to ".." is refused: "a/../b" fails at its second part, while
        // "a..b" passes.
        if (text.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}

bool safeName(const String& text) { return safeRelativePath(text) && text.find_first_of("/\\.") == std::string::npos; }

bool staysInside(const std::string& path, const std::string& folder) {
    // A trailing slash can leave an empty last element in the folder's path, which a file below it
    // would not match.
    std::string base = folder;
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    std::error_code error;
    const fs::path resolvedFolder = fs::weakly_canonical(base, error);
    if (error) return false;
    const fs::path resolved = fs::weakly_canonical(path, error);
    if (error) return false;
    // Compared element by element, not as text, so "/a/bc" is not inside "/a/b". The folder itself
    // counts as inside.
    auto mismatch = std::mismatch(resolvedFolder.begin(), resolvedFolder.end(), resolved.begin(), resolved.end());
    return mismatch.first == resolvedFolder.end();
}

String printable(const String& text) {
    String shown = text;
    std::replace_if(shown.begin(), shown.end(), isControl, '?');
    return shown;
}

void readPathList(std::istream& in, Array<String>& files, Array<String>& refused) {
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        (safeRelativePath(line) ? files : refused).push_back(line);
    }
}

bool readToolList(const std::string& listFile, String& destination, Array<ListedFile>& files, Array<String>& refused) {
    std::ifstream in;
    openToRead(in, listFile);
    std::string first;
    const std::string key = "DEST:";
    if (!std::getline(in, first) || first.compare(0, key.size(), key) != 0) return false;
    destination = first.substr(key.size());
    Array<String> names;
    readPathList(in, names, refused);
    const fs::path folder = fs::path(listFile).parent_path();
    // A bare file name has an empty parent path; "." gives staysInside a folder it can resolve.
    const std::string sourceFolder = folder.empty() ? "." : folder.string();
    const std::string targetFolder = destination.empty() ? "." : std::string(destination);
    for (const String& name : names) {
        ListedFile file{name, (fs::path(sourceFolder) / std::string(name)).string(),
                        (fs::path(targetFolder) / std::string(name)).string()};
        if (staysInside(file.source, sourceFolder) && staysInside(file.target, targetFolder))
            files.push_back(file);
        else
            refused.push_back(name);
    }
    return true;
}
