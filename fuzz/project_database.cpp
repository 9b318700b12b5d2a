// The project database is outside input: any bytes read into lists that write
// back in a form which reads into the same lists and writes the same text.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "projectDatabase.hpp"

namespace {

std::string written(const ProjectDatabase& from) {
    std::ostringstream out;
    writeProjectDatabase(out, from);
    return out.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ProjectDatabase first;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    readProjectDatabase(in, first);
    if (first.projects.size() != first.projectLevels.size() || first.projects.size() != first.mainScripts.size())
        std::abort();

    const std::string text = written(first);
    ProjectDatabase second;
    std::istringstream again(text);
    readProjectDatabase(again, second);
    if (second.projects != first.projects || second.projectLevels != first.projectLevels ||
        second.mainScripts != first.mainScripts || second.kxtpackerEntries != first.kxtpackerEntries ||
        second.miscEntries != first.miscEntries || second.scriptEntries != first.scriptEntries)
        std::abort();
    if (written(second) != text) std::abort();
    return 0;
}
