/*
 * Extends std::string with number conversion, forgiving substrings, replacing, splitting and a
 * binary record form. Null C strings pass through orEmpty and count as empty text. The
 * concatenation operators for numbers go through the constructors, so a number reads the same
 * whether converted or appended. write and read share one record layout: a 32-bit length, then,
 * unless it is zero, the text and a zero byte.
 */
#include "String.hpp"

#include "LittleEndian.hpp"
#include "Types.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <istream>
#include <limits>
#include <new>
#include <ostream>
#include <sstream>

namespace {

// What an output string stream makes of a number with its initial settings.
template <class Number>
std::string streamText(Number value) {
    // The default precision is six significant digits: 0.5 gives "0.5" and 1234567.0 gives
    // "1.23457e+06".
    std::ostringstream out;
    out << value;
    return out.str();
}

// Building or assigning a std::string from a null pointer is undefined, so null is swapped for ""
// first.
const char* orEmpty(const char* text) { return text ? text : ""; }

}  // namespace

String::String(const char* text) : std::string(orEmpty(text)) {}
String::String(int value) : std::string(std::to_string(value)) {}
String::String(unsigned int value) : std::string(std::to_string(value)) {}
String::String(long value) : std::string(std::to_string(value)) {}
String::String(unsigned long value) : std::string(std::to_string(value)) {}
String::String(float value) : std::string(streamText(static_cast<double>(value))) {}
String::String(double value) : std::string(streamText(value)) {}

String& String::operator=(const char* text) {
    assign(orEmpty(text));
    return *this;
}

String& String::operator=(const std::string& text) {
    assign(text);
    return *this;
}

String& String::operator=(int value) {
    assign(std::to_string(value));
    return *this;
}

String& String::operator+=(const String& text) {
    append(text);
    return *this;
}

String& String::operator+=(const std::string& text) {
    append(text);
    return *this;
}

String& String::operator+=(const char* text) {
    append(orEmpty(text));
    return *this;
}

String& String::operator+=(char c) {
    push_back(c);
    return *this;
}

// Out-of-range arguments are tolerated: a negative pos counts as 0, a pos at or past the end gives
// an empty string where std::string could throw, and a negative len takes the rest. On "abc",
// substr(1, -1) gives "bc".
String String::substr(int pos, int len) const {
    if (pos < 0) pos = 0;
    if (static_cast<size_t>(pos) >= size()) return String();
    size_t count = len < 0 ? npos : static_cast<size_t>(len);
    return String(std::string::substr(static_cast<size_t>(pos), count));
}

// The end index is exclusive, and an end before the start means the rest of the text. On "abcdef",
// (1, 3) gives "bc", (3, 3) gives nothing and (3, 1) gives "def".
String String::substrIndex(int from, int to) const {
    if (to < from) return substr(from, -1);
    return substr(from, to - from);
}

// Replaces in place, left to right. Neither argument may point into this string, because its
// buffer changes while they are still being read.
void String::replace(const char* from, const char* to) {
    from = orEmpty(from);
    to = orEmpty(to);
    const size_t fromLength = std::strlen(from);
    const size_t toLength = std::strlen(to);
    // An empty search text would match at every position, so it changes nothing.
    if (fromLength == 0) return;
    size_t pos = find(from, 0, fromLength);
    while (pos != npos) {
        std::string::replace(pos, fromLength, to, toLength);
        size_t next;
        // Removing "ab" from "aabb" hits at 1 and leaves "ab"; next becomes 1 + 1 - 2 = 0, so the
        // newly joined pair is found too and the result is empty.
        if (toLength < fromLength) {
            // The text shrank: search again from the leftmost place where a new
            // occurrence could have formed, which finds exactly what a search
            // from the start would (nothing before pos matched).
            next = pos + 1 >= fromLength ? pos + 1 - fromLength : 0;
        } else {
            // A replacement as long as or longer than what it replaces could
            // feed itself for ever (a -> aa); go on after it.
            next = pos + toLength;
        }
        pos = find(from, next, fromLength);
    }
}

// Passing C strings means that both arguments end at their first zero byte.
void String::replace(const std::string& from, const std::string& to) { replace(from.c_str(), to.c_str()); }

bool String::contains(const char* part) const { return find(orEmpty(part)) != npos; }

bool String::contains(const std::string& part) const { return find(part) != npos; }

// Lowers this string itself and returns a copy of it. Only ASCII letters change, so the bytes of
// multi-byte UTF-8 characters stay intact.
String String::toLower() {
    for (char& c : *this) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return *this;
}

// Empty pieces are kept: "a,,b" split at "," gives "a", "" and "b", and an empty string gives one
// empty piece.
Array<String> String::explode(const String& delimiter) const {
    Array<String> pieces;
    // find would report an empty delimiter at start again and again without advancing, so the
    // whole text is returned as one piece.
    if (delimiter.empty()) {
        pieces.push_back(*this);
        return pieces;
    }
    size_t start = 0;
    size_t hit = find(delimiter, start);
    while (hit != npos) {
        pieces.push_back(String(std::string::substr(start, hit - start)));
        start = hit + delimiter.size();
        hit = find(delimiter, start);
    }
    pieces.push_back(String(std::string::substr(start)));
    return pieces;
}

// Must match what write puts out: four length bytes, then the text and its zero byte. "abc" takes
// 8 bytes, an empty string 4.
int String::filesize() const { return empty() ? 4 : static_cast<int>(size()) + 5; }

bool String::write(std::ostream* out) const {
    if (!out) return false;
    // read takes the length as a signed 32-bit number, so a longer text is refused before anything
    // is written.
    if (size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
        out->setstate(std::ios::failbit);
        return false;
    }
    const uint32_t n = static_cast<uint32_t>(size());
    writeUint32(out, n);
    if (n > 0) {
        out->write(data(), static_cast<std::streamsize>(n));
        out->put('\0');
    }
    return !out->fail();
}

// The string is assigned only after the whole record has arrived, so a failed read leaves the old
// text in place.
bool String::read(std::istream* in) {
    if (!in) return false;
    int32_t n = 0;
    if (!readInt32(in, n)) return false;  // a short read has failed the stream
    if (n < 0) {
        in->setstate(std::ios::failbit);
        return false;
    }
    if (n == 0) return true;

    // The length comes from outside: read in bounded chunks so the buffer only
    // grows with bytes that are really there.
    const size_t recordBytes = static_cast<size_t>(n) + 1;
    // For n = 100000 the record has 100001 bytes, read as 65536 and then 34465.
    const size_t chunk = 64 * 1024;
    std::string buffer;
    try {
        while (buffer.size() < recordBytes) {
            const size_t have = buffer.size();
            const size_t step = std::min(chunk, recordBytes - have);
            buffer.resize(have + step);
            in->read(&buffer[have], static_cast<std::streamsize>(step));
            if (static_cast<size_t>(in->gcount()) != step) {
                in->setstate(std::ios::failbit);
                return false;
            }
        }
    } catch (const std::bad_alloc&) {
        // Running out of memory is reported like a short read, through the stream's fail state and
        // the return value.
        in->setstate(std::ios::failbit);
        return false;
    }
    // The text ends at its first zero byte; a missing terminator ends it after n bytes.
    size_t end = buffer.find('\0');
    // npos is larger than any n, so this one test also covers a record without a zero byte.
    if (end > static_cast<size_t>(n)) end = static_cast<size_t>(n);
    assign(buffer, 0, end);
    return true;
}

// The casts select std::string's own comparison; without them this operator would call itself for
// ever.
bool operator==(const String& a, const String& b) {
    return static_cast<const std::string&>(a) == static_cast<const std::string&>(b);
}
bool operator==(const String& a, const char* b) { return static_cast<const std::string&>(a) == orEmpty(b); }
bool operator==(const char* a, const String& b) { return b == a; }
bool operator==(const std::string& a, const String& b) { return a == static_cast<const std::string&>(b); }
bool operator==(const String& a, const std::string& b) { return static_cast<const std::string&>(a) == b; }
bool operator!=(const String& a, const String& b) { return !(a == b); }
bool operator!=(const String& a, const char* b) { return !(a == b); }
bool operator!=(const char* a, const String& b) { return !(b == a); }
bool operator!=(const std::string& a, const String& b) { return !(a == b); }
bool operator!=(const String& a, const std::string& b) { return !(a == b); }

bool operator<(const String& a, const String& b) {
    // char_traits<char> compares bytes as unsigned values.
    return static_cast<const std::string&>(a) < static_cast<const std::string&>(b);
}

std::ostream& operator<<(std::ostream& out, const String& text) { return out << static_cast<const std::string&>(text); }

String operator+(const String& a, const String& b) {
    String result(a);
    result.append(b);
    return result;
}
String operator+(const String& a, const std::string& b) {
    String result(a);
    result.append(b);
    return result;
}
String operator+(const std::string& a, const String& b) {
    String result(a);
    result.append(b);
    return result;
}
// The left operand is copied and the copy extended, so neither operand changes; a null b adds
// nothing.
String operator+(const String& a, const char* b) {
    String result(a);
    result.append(orEmpty(b));
    return result;
}
String operator+(const char* a, const String& b) {
    String result(a);
    result.append(b);
    return result;
}
String operator+(const String& a, char c) {
    String result(a);
    result.push_back(c);
    return result;
}
String operator+(const String& a, int value) { return a + String(value); }
String operator+(const String& a, unsigned int value) { return a + String(value); }
String operator+(const String& a, long value) { return a + String(value); }
String operator+(const String& a, unsigned long value) { return a + String(value); }
String operator+(const String& a, float value) { return a + String(value); }
String operator+(const String& a, double value) { return a + String(value); }

// Appended to "p", the vector (1, 2.5, 0) gives "p[x]1[y]2.5[z]0".
String operator+(const String& a, const FloatVector3d& v) {
    return a + "[x]" + String(v.x) + "[y]" + String(v.y) + "[z]" + String(v.z);
}
