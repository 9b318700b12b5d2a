// Writes a level file of meshes and nulls carrying keyframe channels or script
// names, and of inverse-kinematics nodes, for the engine runs (scripts can make
// none of them):
//   orrery_test_channel_level <description> <file.kxl>
// The description holds one item a line; blank lines and lines starting with
// "#" are skipped:
//   mesh <name> [<script name>]
//                   a visible one-triangle mesh of the file's one material,
//                   the corners (0, 0, 0), (1, 0, 0), (0, 1, 0) facing +z
//   null <name>
//   ikroot <name> [<joint name>...]
//   ikjoint <name> <root name>
//                   a joint of length 1 along x, a child of the node above it
//   channel <channel> <animation> <interpolation> <fps> <start> <end> <keys>
// A channel belongs to the mesh or null above it. Its keys are frame and value
// pairs, with the in- and out-handle (frame, value, frame, value) after each
// pair for interpolation 2.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "level_file_builder.hpp"

namespace {

const int bezier = 2;  // the interpolation whose keys carry handles

struct Node {
    Node(int kind, const std::string& name, const std::string& script) : kind(kind), name(name), script(script) {}
    int kind;
    std::string name;
    std::string script;
    std::vector<std::string> names;  // a root's joints, or a joint's root
    uint32_t channels = 0;
    leveltest::Bytes channelRecords;
};

// One channel record from the rest of a "channel" line; false when it does not parse.
bool channelRecord(std::istringstream& line, leveltest::Bytes& out) {
    std::string channel, animation;
    int interpolation;
    float fps, start, end;
    if (!(line >> channel >> animation >> interpolation >> fps >> start >> end)) return false;
    const size_t numbersPerKey = interpolation == bezier ? 6 : 2;
    std::vector<float> numbers;
    for (float n; line >> n;) numbers.push_back(n);
    if (!line.eof() || numbers.size() % numbersPerKey != 0) return false;
    out.u32(static_cast<uint32_t>(numbers.size() / numbersPerKey)).i32(interpolation).f32(fps).f32(start).f32(end);
    out.str(channel).str(animation);
    for (float n : numbers) out.f32(n);
    return true;
}

std::string record(const Node& node) {
    leveltest::Head head = leveltest::head(node.kind, node.name);
    head.script = node.script;
    std::string body;
    if (node.kind == RECORD_MESH) {
        head.material = 0;
        head.count = 3;
        body = leveltest::vertex(2, 0, 0, 0, 0, 0) + leveltest::vertex(2, 1, 0, 0, 1, 0) +
               leveltest::vertex(2, 0, 1, 0, 0, 1);
    } else if (node.kind == RECORD_IK_ROOT || node.kind == RECORD_IK_JOINT) {
        // The base pose: none kept.
        leveltest::Bytes b;
        b.i32(0).vec(0, 0, 0).vec(0, 0, 0).vec(1, 1, 1);
        if (node.kind == RECORD_IK_ROOT) {
            head.count = static_cast<uint32_t>(node.names.size());
            for (const std::string& joint : node.names) b.str(joint);
        } else {
            head.depth = 2;
            b.f32(1).str(node.names[0]).vec(1, 0, 0);
        }
        body = b.bytes();
    }
    return leveltest::object(2, head, body, node.channels, node.channelRecords.bytes());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <description> <file.kxl>\n", argv[0]);
        return 2;
    }
    std::ifstream description(argv[1]);
    if (!description) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    std::vector<Node> nodes;
    int lineNumber = 0;
    for (std::string text; std::getline(description, text);) {
        ++lineNumber;
        std::istringstream line(text);
        std::string word, name;
        if (!(line >> word) || word[0] == '#') continue;
        bool good;
        if (word == "mesh" || word == "null") {
            std::string script;
            good = static_cast<bool>(line >> name);
            if (word == "mesh") line >> script;
            nodes.emplace_back(word == "mesh" ? RECORD_MESH : RECORD_NULL, name, script);
        } else if (word == "ikroot" || word == "ikjoint") {
            good = static_cast<bool>(line >> name);
            nodes.emplace_back(word == "ikroot" ? RECORD_IK_ROOT : RECORD_IK_JOINT, name, "");
            for (std::string other; line >> other;) nodes.back().names.push_back(other);
            if (word == "ikjoint" && nodes.back().names.size() != 1) good = false;
        } else {
            good = word == "channel" && !nodes.empty() && channelRecord(line, nodes.back().channelRecords);
            if (good) ++nodes.back().channels;
        }
        if (!good) {
            std::fprintf(stderr, "%s:%d: cannot read \"%s\"\n", argv[1], lineNumber, text.c_str());
            return 1;
        }
    }
    leveltest::File file;
    file.materialRecord(leveltest::material("channels", {}));
    for (const Node& node : nodes) file.objectRecord(record(node));
    std::ofstream out(argv[2], std::ios::binary);
    out << file.bytes();
    return out ? 0 : 1;
}
