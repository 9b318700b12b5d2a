// Wavefront OBJ files into meshes of the current level: "g" and "o" lines
// start named meshes, "v", "vn" and "vt" lines give positions, normals and
// texture coordinates (numbered over the whole file), and "f" lines give
// triangles and quads, which become plain triangle lists. Material, smoothing
// and comment lines are passed over; any other line stops the import.
//
// The file is read once, a block at a time. A face's corners are kept as
// indices into the lists until its mesh is closed; the mesh's vertex list is
// then sized once, for what the file really gave it, and each vertex is
// written once. Running out of memory ends the import like any other stop.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "MacOs.hpp"
#include "ScriptConsole.hpp"
#include "largeBlocks.hpp"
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

// The lines of a file, read a block at a time: each line is seen once, in a
// buffer that holds a block and the line running over its end. A line ends at
// a newline character (a carriage return before it stays part of it); a last
// line without one counts, an empty end does not. A line longer than
// objLineLimit ends the reading, so the buffer never holds more than the limit
// and two blocks, whatever the file.
class LineReader {
public:
    explicit LineReader(int fd) : fd(fd), buffer(blockBytes) {}

    // The next line, or false at the end of the file (a read error ends it
    // too) or at a line longer than the limit (tooLong() tells).
    bool next(std::string_view& line) {
        for (;;) {
            const char* newline = static_cast<const char*>(std::memchr(buffer.data() + begin, '\n', end - begin));
            const size_t length = newline ? static_cast<size_t>(newline - (buffer.data() + begin)) : end - begin;
            if (length > objLineLimit) {
                overLimit = true;
                return false;
            }
            if (newline) {
                const size_t at = static_cast<size_t>(newline - buffer.data());
                line = std::string_view(buffer.data() + begin, at - begin);
                begin = at + 1;
                return true;
            }
            if (atEnd) {
                if (begin == end) return false;
                line = std::string_view(buffer.data() + begin, end - begin);
                begin = end;
                return true;
            }
            fill();
        }
    }
    bool tooLong() const { return overLimit; }

private:
    static constexpr size_t blockBytes = size_t(1) << 18;
    int fd;
    std::vector<char> buffer;
    size_t begin = 0, end = 0;  // the bytes not yet taken
    bool atEnd = false;
    bool overLimit = false;

    // Keeps the unfinished line at the front and reads a block after it,
    // growing the buffer only when that line fills it.
    void fill() {
        if (begin > 0) {
            std::memmove(buffer.data(), buffer.data() + begin, end - begin);
            end -= begin;
            begin = 0;
        }
        if (buffer.size() - end < blockBytes) buffer.resize(end + blockBytes);
        ssize_t n;
        do {
            n = read(fd, buffer.data() + end, buffer.size() - end);
        } while (n < 0 && errno == EINTR);
        if (n <= 0)
            atEnd = true;
        else
            end += static_cast<size_t>(n);
    }
};

// An append-only list kept in blocks of a fixed size: growing never moves
// what it holds, so each entry is written once, and emptying it keeps the
// blocks for the next entries. For plain values only.
template <class T>
class BlockList {
public:
    void push_back(const T& value) {
        const size_t block = count / perBlock;
        if (block == blocks.size()) {
            blocks.emplace_back(static_cast<T*>(::operator new(perBlock * sizeof(T))));
            prepareLargeBlock(blocks.back().get(), perBlock * sizeof(T));
        }
        new (blocks[block].get() + count % perBlock) T(value);
        ++count;
    }
    const T& operator[](size_t i) const { return blocks[i / perBlock].get()[i % perBlock]; }
    size_t size() const { return count; }
    bool empty() const { return count == 0; }
    void clear() { count = 0; }

    template <class Visit>
    void each(Visit visit) const {
        for (size_t first = 0; first < count; first += perBlock) {
            const T* block = blocks[first / perBlock].get();
            const size_t n = count - first < perBlock ? count - first : perBlock;
            for (size_t i = 0; i < n; ++i) visit(block[i]);
        }
    }

private:
    static_assert(std::is_trivially_copyable<T>::value && std::is_trivially_destructible<T>::value,
                  "a block list holds plain values");
    static constexpr size_t perBlock = size_t(1) << 15;
    struct Free {
        void operator()(T* block) const { ::operator delete(block); }
    };
    std::vector<std::unique_ptr<T, Free>> blocks;
    size_t count = 0;
};

// The file descriptor of one import, closed however the import ends.
struct OpenFile {
    int fd;
    explicit OpenFile(const String& path) : fd(isPipe(path) ? -1 : open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~OpenFile() {
        if (fd >= 0) close(fd);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
};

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

bool allBlank(std::string_view text) {
    skipSpace(text);
    return text.empty();
}

// Pieces of text between separators, the last piece always included; with
// skipBlank, pieces of blanks alone (or nothing) are left out and not counted.
template <size_t N>
size_t split(std::string_view text, char separator, std::string_view (&pieces)[N], bool skipBlank = false) {
    size_t count = 0;
    for (;;) {
        const size_t at = text.find(separator);
        const std::string_view piece = text.substr(0, at);
        if (!skipBlank || !allBlank(piece)) {
            if (count < N) pieces[count] = piece;
            ++count;
        }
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

// Where a list index an OBJ index names stands: 1 the first, -1 the last;
// -1 when it names none.
long position(size_t size, long index) {
    const long count = static_cast<long>(size);
    if (index > 0 && index <= count) return index - 1;
    if (index < 0 && -index <= count) return count + index;
    return -1;
}

const char* const badForm = "face dropped, incorrect index size, should only include vertex,uv, and normal indices";

// A corner's text as the console shows it: a corner can be as long as its
// line, so a long one is cut.
String shownCorner(std::string_view text) {
    const size_t shown = 40;
    if (text.size() <= shown) return String(std::string(text));
    return String(std::string(text.substr(0, shown)) + "...");
}

// One face corner as list positions; -1 for a part the corner leaves out.
struct Corner {
    int position = -1, coordinate = -1, normal = -1;
};

// What reading one corner text gave.
struct CornerRead {
    enum { ok, badForm, badIndex } outcome = ok;
    int part = 0;  // the part whose index names no entry
    Corner corner;
};

class ObjImport {
public:
    explicit ObjImport(Level& into) : into(into) {}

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

    // The mesh being filled gets its vertices, its count and its run markers.
    void close() {
        if (!current) return;
        flush();
        current->setVertexCount(counter);
        if (counter > 0 && static_cast<size_t>(counter) <= current->vertices.size()) {
            current->vertices[0].marker = 3;
            current->vertices[counter - 1].marker = 1;
        }
    }

    // After a stop: the mesh being filled keeps the vertices of its faces so
    // far, and its count stays as it was.
    void stop() { flush(); }

private:
    Level& into;
    BlockList<FloatVector3d> positions, normals;
    BlockList<FloatVector2d> coordinates;
    Object* current = nullptr;
    int counter = 0;
    size_t corners = 0;  // of every mesh of the import
    // The corners of the current mesh's faces not yet made vertices.
    BlockList<Corner> pending;

    // Every pending corner becomes a vertex of the current mesh, in a list
    // sized once for them.
    void flush() {
        if (!current || pending.empty()) return;
        Array<Vertex>& list = current->vertices;
        if (pending.size() > static_cast<size_t>(INT_MAX) - list.size()) throw std::bad_alloc();
        current->reserveVertices(static_cast<int>(list.size() + pending.size()));
        pending.each([&](const Corner& c) {
            Vertex v;
            if (c.position >= 0) v.pos = positions[static_cast<size_t>(c.position)];
            if (c.coordinate >= 0) v.uv = coordinates[static_cast<size_t>(c.coordinate)];
            if (c.normal >= 0) v.normal = normals[static_cast<size_t>(c.normal)];
            for (FloatVector2d& layer : v.layerUv) layer = v.uv;
            list.push_back(v);
        });
        pending.clear();
    }

    bool startObject(std::string_view name) {
        // The carriage return of a CR LF line end is no part of the name.
        if (!name.empty() && name.back() == '\r') name.remove_suffix(1);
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
        return true;
    }

    // Geometry before any group goes into a mesh of its own.
    bool ensureObject() {
        if (current) return true;
        ObjectAddress made;
        if (!createObjDefaultObj(&made) || made.type != OBJECT_MESH) return false;
        current = static_cast<Object*>(made.pointer);
        return true;
    }

    bool vector3(std::string_view text, BlockList<FloatVector3d>& list) {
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

    // One corner: "v" alone, or "v/vt/vn" with any of the three left empty;
    // any other form is refused, as is an index that names no entry.
    CornerRead corner(std::string_view text) const {
        CornerRead read;
        std::string_view parts[3];
        const size_t count = split(text, '/', parts);
        if (count != 1 && count != 3) {
            read.outcome = CornerRead::badForm;
            return read;
        }
        const size_t sizes[3] = {positions.size(), coordinates.size(), normals.size()};
        int* slots[3] = {&read.corner.position, &read.corner.coordinate, &read.corner.normal};
        for (size_t part = 0; part < count; ++part) {
            if (count == 3 && parts[part].empty()) continue;
            long index = 0;
            const long at = scanInt(parts[part], index) ? position(sizes[part], index) : -1;
            if (at < 0 || at > INT_MAX) {
                read.outcome = CornerRead::badIndex;
                read.part = static_cast<int>(part);
                return read;
            }
            *slots[part] = static_cast<int>(at);
        }
        return read;
    }

    // Three corners a, b, c make the triangle (a, b, c); four make (a, b, c)
    // and (a, c, d). A corner of another form is reported at every visit, an
    // index that names no entry once per face; either drops the face. Extra
    // blanks (doubled, or at the end of the line before its carriage return)
    // leave empty texts, which are no corners.
    bool face(std::string_view text) {
        if (!ensureObject()) return false;
        std::string_view texts[4];
        const size_t count = split(text, ' ', texts, true);
        if (count != 3 && count != 4) {
            const int sides = count < static_cast<size_t>(INT_MAX) ? static_cast<int>(count) : INT_MAX;
            console()->write(String("Error: non-triangle polygon, has ") + sides + " sides");
            return false;
        }
        CornerRead reads[4];
        for (size_t i = 0; i < count; ++i) reads[i] = corner(texts[i]);
        static const char* const partNames[3] = {"position", "texture coordinate", "normal"};
        static const int visits[6] = {0, 1, 2, 0, 2, 3};
        const int visitCount = count == 4 ? 6 : 3;
        bool dropped = false, indexReported = false;
        for (int i = 0; i < visitCount; ++i) {
            const CornerRead& read = reads[visits[i]];
            if (read.outcome == CornerRead::ok) continue;
            dropped = true;
            if (read.outcome == CornerRead::badForm) {
                console()->write(badForm);
            } else if (!indexReported) {
                console()->write("face dropped, corner " + shownCorner(texts[visits[i]]) + " names no " +
                                 partNames[read.part]);
                indexReported = true;
            }
        }
        if (dropped) return true;
        if (corners + static_cast<size_t>(visitCount) > objCornerLimit) {
            console()->write("obj file stopped: its faces have more than " + String(static_cast<int>(objCornerLimit)) +
                             " corners");
            return false;
        }
        corners += static_cast<size_t>(visitCount);
        for (int i = 0; i < visitCount; ++i) pending.push_back(reads[visits[i]].corner);
        counter += visitCount;
        return true;
    }
};

}  // namespace

// Each face corner becomes a vertex record of 136 bytes, and a corner takes
// two bytes of a file ("f 1 2 3 4" makes six): an import makes no more than
// 2^23 vertices (about 1.1 GB), so that a file of a few hundred megabytes
// fails with its console line rather than asking for tens of gigabytes.
size_t objCornerLimit = size_t(1) << 23;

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
    const String absolute = path.getAbsolute();
    if (!os()->fileExists(path)) {
        console()->write("obj file '" + absolute + "' not found");
        return false;
    }
    OpenFile file(absolute);
    if (file.fd < 0) {
        console()->write("obj file '" + absolute + "' not found");
        return false;
    }
    // What the import made before memory ran out stays in the level, as after any other stop.
    try {
        LineReader lines(file.fd);
        ObjImport import(*this);
        std::string_view line;
        int number = 1;
        for (; lines.next(line); ++number) {
            if (!import.line(line, number)) {
                import.stop();
                return false;
            }
        }
        if (lines.tooLong()) {
            console()->write("obj file stopped: line " + String(number) + " is longer than " +
                             String(static_cast<int>(objLineLimit)) + " bytes");
            import.stop();
            return false;
        }
        import.close();
        return true;
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {}
    console()->write("obj file '" + absolute + "' could not be read: out of memory");
    return false;
}
