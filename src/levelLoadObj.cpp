// Wavefront OBJ files into meshes of the current level: "g" and "o" lines
// start named meshes, "v", "vn" and "vt" lines give positions, normals and
// texture coordinates (numbered over the whole file), and "f" lines give
// triangles and quads, which become plain triangle lists. Material, smoothing
// and comment lines are passed over; any other line stops the import.

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "MacOs.hpp"
#include "ScriptConsole.hpp"
#include "level.hpp"
#include "objects.hpp"

namespace {

// Compared character by character: the prefixes are a few letters long.
template <size_t N>
bool startsWith(std::string_view line, const char (&prefix)[N]) {
    if (line.size() < N - 1) return false;
    for (size_t i = 0; i + 1 < N; ++i)
        if (line[i] != prefix[i]) return false;
    return true;
}

bool blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

void skipSpace(std::string_view& text) {
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
}

// Calls visit for every line of the text, numbered from 1, until it answers false;
// false then.
template <class Visit>
bool eachLine(std::string_view text, Visit visit) {
    for (int number = 1; !text.empty(); ++number) {
        const size_t end = text.find('\n');
        if (!visit(text.substr(0, end), number)) return false;
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return true;
}

// How much the file's lists and meshes will hold at most (the first mesh entry
// for geometry before any group), found in one look over its lines, so that
// nothing grows by copying while it is read.
struct Sizes {
    size_t positions = 0, normals = 0, coordinates = 0;
    Array<size_t> meshVertices = Array<size_t>(1, 0);
};

Sizes measure(std::string_view text) {
    Sizes sizes;
    eachLine(text, [&](std::string_view line, int) {
        if (startsWith(line, "g ") || startsWith(line, "o "))
            sizes.meshVertices.push_back(0);
        else if (startsWith(line, "v "))
            ++sizes.positions;
        else if (startsWith(line, "vn "))
            ++sizes.normals;
        else if (startsWith(line, "vt "))
            ++sizes.coordinates;
        else if (startsWith(line, "f "))
            sizes.meshVertices.back() += std::count(line.begin() + 2, line.end(), ' ') == 3 ? 6 : 3;
        return true;
    });
    return sizes;
}

// One "%f" conversion: blanks skipped, then a number; false when none stands there.
bool scanFloat(std::string_view& text, float& value) {
    skipSpace(text);
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (begin != end && *begin == '+') ++begin;
    float parsed = 0;
    const auto [stop, error] = std::from_chars(begin, end, parsed);
    if (error == std::errc() && stop != begin) {
        value = parsed;
        text.remove_prefix(static_cast<size_t>(stop - text.data()));
        return true;
    }
    // Out of float range, or a form the fast reader leaves to the C library.
    char copy[64];
    const size_t length = text.size() < sizeof copy - 1 ? text.size() : sizeof copy - 1;
    text.copy(copy, length);
    copy[length] = '\0';
    char* last = nullptr;
    parsed = std::strtof(copy, &last);
    if (last == copy) return false;
    value = parsed;
    text.remove_prefix(static_cast<size_t>(last - copy));
    return true;
}

// One "%d" conversion; a number past the int range reads as none.
bool scanInt(std::string_view text, long& value) {
    skipSpace(text);
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (begin != end && *begin == '+') ++begin;
    const auto [stop, error] = std::from_chars(begin, end, value);
    return error == std::errc() && stop != begin && value >= INT_MIN && value <= INT_MAX;
}

// Pieces of text between separators, the last piece always included.
template <size_t N>
size_t split(std::string_view text, char separator, std::string_view (&pieces)[N]) {
    size_t count = 0;
    for (;;) {
        const size_t at = text.find(separator);
        if (count < N) pieces[count] = text.substr(0, at);
        ++count;
        if (at == std::string_view::npos) return count;
        text.remove_prefix(at + 1);
    }
}

// The list entry an OBJ index names: 1 the first, -1 the last.
template <class List>
bool entry(const List& list, long index, typename List::value_type& value) {
    const long count = static_cast<long>(list.size());
    if (index > 0 && index <= count) {
        value = list[static_cast<size_t>(index - 1)];
        return true;
    }
    if (index < 0 && -index <= count) {
        value = list[static_cast<size_t>(count + index)];
        return true;
    }
    return false;
}

const char* const badForm = "face dropped, incorrect index size, should only include vertex,uv, and normal indices";

class ObjImport {
public:
    ObjImport(Level& into, const Sizes& sizes) : into(into), sizes(sizes) {
        positions.reserve(sizes.positions);
        normals.reserve(sizes.normals);
        coordinates.reserve(sizes.coordinates);
    }

    // One line; false when the import stops.
    bool line(std::string_view text, int number) {
        if (startsWith(text, "g ") || startsWith(text, "o ")) return startObject(text.substr(2));
        if (startsWith(text, "v ")) return vector3(text.substr(1), positions);
        if (startsWith(text, "vn ")) return vector3(text.substr(2), normals);
        if (startsWith(text, "vt ")) return coordinate(text.substr(2));
        if (startsWith(text, "f ")) return face(text.substr(2));
        if (startsWith(text, "mtllib ") || startsWith(text, "usemtl ") || startsWith(text, "s ") ||
            startsWith(text, "#"))
            return true;
        console()->write("unknown .obj file content line " + String(number));
        return false;
    }

    // The mesh being filled gets its count and its run markers.
    void close() {
        if (!current) return;
        current->setVertexCount(counter);
        if (counter > 0 && static_cast<size_t>(counter) <= current->vertices.size()) {
            current->vertices[0].marker = 3;
            current->vertices[counter - 1].marker = 1;
        }
    }

private:
    Level& into;
    const Sizes& sizes;
    size_t groups = 0;  // "g" and "o" lines so far
    Array<FloatVector3d> positions, normals;
    Array<FloatVector2d> coordinates;
    Object* current = nullptr;
    int counter = 0;

    bool startObject(std::string_view name) {
        close();
        const String text{std::string(name)};
        const ObjectAddress made = level->add(text, "polymesh");
        if (made.type == OBJECT_NAME_TAKEN) {
            console()->write("error, coulden't open obj because object '" + text + "' already exists");
            return false;
        }
        if (made.type != OBJECT_MESH) return false;
        current = static_cast<Object*>(made.pointer);
        current->material = 0;
        current->visible = true;
        into.defaultMaterial();
        counter = 0;
        reserve(++groups);
        return true;
    }

    // Geometry before any group goes into a mesh of its own.
    bool ensureObject() {
        if (current) return true;
        ObjectAddress made;
        if (!createObjDefaultObj(&made) || made.type != OBJECT_MESH) return false;
        current = static_cast<Object*>(made.pointer);
        reserve(groups);
        return true;
    }

    void reserve(size_t mesh) {
        if (mesh < sizes.meshVertices.size() && sizes.meshVertices[mesh] <= INT_MAX)
            current->reserveVertices(static_cast<int>(current->vertices.size() + sizes.meshVertices[mesh]));
    }

    bool vector3(std::string_view text, Array<FloatVector3d>& list) {
        if (!ensureObject()) return false;
        FloatVector3d v;
        scanFloat(text, v.x) && scanFloat(text, v.y) && scanFloat(text, v.z);
        list.push_back(v);
        return true;
    }

    bool coordinate(std::string_view text) {
        if (!ensureObject()) return false;
        FloatVector2d uv;
        scanFloat(text, uv.x) && scanFloat(text, uv.y);  // a third value is dropped
        coordinates.push_back(uv);
        return true;
    }

    // The vertex of one corner: "v" alone, or "v/vt/vn" with any of the three left empty.
    // False for any other form (reported at every visit) or for an index that names no
    // entry (reported once per face).
    bool corner(std::string_view text, Vertex& v, bool& indexReported) {
        std::string_view parts[3];
        const size_t count = split(text, '/', parts);
        if (count != 1 && count != 3) {
            console()->write(badForm);
            return false;
        }
        const char* names[3] = {"position", "texture coordinate", "normal"};
        for (size_t part = 0; part < count; ++part) {
            if (count == 3 && parts[part].empty()) continue;
            long index = 0;
            bool found = scanInt(parts[part], index);
            if (part == 0) found = found && entry(positions, index, v.pos);
            if (part == 1) found = found && entry(coordinates, index, v.uv);
            if (part == 2) found = found && entry(normals, index, v.normal);
            if (found) continue;
            if (!indexReported)
                console()->write("face dropped, corner " + String(std::string(text)) + " names no " + names[part]);
            indexReported = true;
            return false;
        }
        for (FloatVector2d& layer : v.layerUv) layer = v.uv;
        return true;
    }

    // Three corners a, b, c make the triangle (a, b, c); four make (a, b, c) and (a, c, d).
    bool face(std::string_view text) {
        if (!ensureObject()) return false;
        std::string_view corners[4];
        const size_t count = split(text, ' ', corners);
        if (count != 3 && count != 4) {
            console()->write(String("Error: non-triangle polygon, has ") + static_cast<int>(count) + " sides");
            return false;
        }
        static const int visits[6] = {0, 1, 2, 0, 2, 3};
        const int visitCount = count == 4 ? 6 : 3;
        Vertex made[6];
        bool dropped = false, indexReported = false;
        for (int i = 0; i < visitCount; ++i)
            if (!corner(corners[visits[i]], made[i], indexReported)) dropped = true;
        if (dropped) return true;
        for (int i = 0; i < visitCount; ++i) current->addVertex(made[i]);
        counter += visitCount;
        return true;
    }
};

}  // namespace

bool createObjDefaultObj(ObjectAddress* made) {
    String name = "unnamed";
    for (unsigned int n = 0; level->objectExists(name); ++n) name = "unnamed" + String(n);
    *made = level->add(name, "polymesh");
    if (made->type != OBJECT_MESH) return false;
    Object* mesh = static_cast<Object*>(made->pointer);
    mesh->material = 0;
    mesh->visible = true;
    level->defaultMaterial();
    return true;
}

bool Level::loadObj(Path path) {
    if (!os()->fileExists(path)) {
        console()->write("obj file '" + path.getAbsolute() + "' not found");
        return false;
    }
    std::FILE* file = std::fopen(path.getAbsolute().c_str(), "rb");
    if (!file) {
        console()->write("obj file '" + path.getAbsolute() + "' not found");
        return false;
    }
    std::string text;
    char block[1 << 16];
    for (size_t n; (n = std::fread(block, 1, sizeof block, file)) > 0;) text.append(block, n);
    std::fclose(file);

    const Sizes sizes = measure(text);
    ObjImport import(*this, sizes);
    if (!eachLine(text, [&](std::string_view line, int number) { return import.line(line, number); })) return false;
    import.close();
    return true;
}
