// Packs image files into a texture library (".kxt").
//   kxtpack <out.kxt> <folder> <relative file>...
// Each file <folder>/<relative file> is stored under its relative path, which
// is the name the engine looks it up by ("textures/rock.tga"). Or, as a
// release build runs it:
//   kxtpack <list>
// whose first line is "DEST:" + the library (relative to the working folder)
// and whose other lines are the files, relative to the list's own folder; a
// line that would lead out of that folder is refused. The library is
// "KXT1", 256 zero bytes, the file count (u32), a directory of String records
// each followed by the u32 end of its file in the data area, then the files.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "LittleEndian.hpp"
#include "String.hpp"
#include "projectPaths.hpp"
#include "replaceFile.hpp"

namespace {

int fail(const std::string& message) {
    std::fprintf(stderr, "kxtpack: %s\n", message.c_str());
    return 1;
}

// Stores each file under its name, in order.
int pack(const std::string& output, const std::vector<ListedFile>& files) {
    std::vector<uint32_t> ends;
    uint64_t end = 0;
    for (const ListedFile& file : files) {
        std::error_code error;
        const uintmax_t size = std::filesystem::file_size(file.source, error);
        if (error) return fail(file.source + ": " + error.message());
        end += size;
        if (end > UINT32_MAX) return fail("the stored files pass the 4 GiB a library can address");
        ends.push_back(static_cast<uint32_t>(end));
    }

    // Written beside the target and renamed into place, so a reader (or a
    // second build writing the same library) never sees half a file; a
    // library that is a link stays one, and keeps its permissions.
    std::string problem;
    const bool written = replaceFile(String(output), [&](std::ostream& out) {
        out.write("KXT1", 4);
        const std::string reserved(256, '\0');
        out.write(reserved.data(), static_cast<std::streamsize>(reserved.size()));
        writeUint32(&out, static_cast<uint32_t>(files.size()));
        for (size_t i = 0; i < files.size(); ++i) {
            files[i].name.write(&out);
            writeUint32(&out, ends[i]);
        }
        const std::streamoff dataStart = out.tellp();
        std::vector<char> buffer(1 << 16);
        for (size_t i = 0; i < files.size(); ++i) {
            const std::string& source = files[i].source;
            std::ifstream in(source, std::ios::binary);
            while (in && out) {
                in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
                out.write(buffer.data(), in.gcount());
            }
            // A file that changed size since it was measured would shift every offset after it.
            if (!in.eof() || !out || static_cast<uint64_t>(out.tellp() - dataStart) != ends[i]) {
                problem = "cannot store " + source;
                return false;
            }
        }
        return static_cast<bool>(out);
    });
    if (!written) return fail(problem.empty() ? "cannot write " + output : problem);
    return 0;
}

int packList(const char* listFile) {
    String destination;
    Array<ListedFile> files;
    Array<String> refused;
    if (!readToolList(listFile, destination, files, refused))
        return fail(std::string(listFile) + " is no list (\"DEST:\" first)");
    for (const String& line : refused) fail("refused '" + printable(line) + "'");
    const int status = pack(destination, files);
    return refused.empty() ? status : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2) return packList(argv[1]);
    if (argc < 3) {
        std::fprintf(stderr, "usage: kxtpack <out.kxt> <folder> <relative file>... | kxtpack <list>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[2];
    std::vector<ListedFile> files;
    for (int i = 3; i < argc; ++i) files.push_back({String(argv[i]), (folder / argv[i]).string(), std::string()});
    return pack(argv[1], files);
}
