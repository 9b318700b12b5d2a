#pragma once

// The engine's text type: the standard string plus number concatenation,
// index-pair substrings, replace-all, splitting and the string record that
// every engine file uses for its texts (int32 length, then the bytes and a
// zero byte when the length is above 0).

#include <iosfwd>
#include <string>

#include "Containers.hpp"

struct FloatVector3d;

class String : public std::string {
public:
    using std::string::replace;
    using std::string::string;

    String() = default;
    String(const String&) = default;
    String(String&&) = default;
    String(const char* text);  // null reads as empty
    String(const std::string& text) : std::string(text) {}
    String(std::string&& text) : std::string(std::move(text)) {}
    String(int value);
    String(unsigned int value);
    String(long value);
    String(unsigned long value);
    String(float value);  // default stream format: 2.5e+06, 1e-05, 0.5
    String(double value);

    String& operator=(const String&) = default;
    String& operator=(String&&) = default;
    String& operator=(const char* text);
    String& operator=(const std::string& text);
    String& operator=(int value);  // decimal text

    String& operator+=(const String& text);
    String& operator+=(const std::string& text);
    String& operator+=(const char* text);
    String& operator+=(char c);

    // From pos, at most len characters; a negative len means to the end.
    // A pos past the end gives an empty text.
    String substr(int pos, int len = -1) const;
    // Characters from index from to to - 1; to < from means up to the end.
    String substrIndex(int from, int to) const;

    // Replaces every occurrence. A replacement shorter than the searched text
    // restarts the search from the start, so "//" -> "/" turns a////b into a/b;
    // otherwise the search goes on after the inserted text so it always ends.
    // An empty search text changes nothing.
    void replace(const char* from, const char* to);
    void replace(const std::string& from, const std::string& to);

    bool contains(const char* part) const;  // an empty part is always contained
    bool contains(const std::string& part) const;

    // Lower-cases this text in place (ASCII A-Z only) and returns a copy.
    String toLower();

    // Splits at every delimiter; keeps empty pieces; an empty delimiter gives
    // the whole text as one piece.
    Array<String> explode(const String& delimiter) const;

    // The string record: filesize() is 4 when empty, length + 5 otherwise.
    int filesize() const;
    // Writes the record at the put position; false when the stream failed.
    bool write(std::ostream* out) const;
    // Reads a record at the get position. A zero length keeps the current text;
    // a zero byte inside the text cuts it, but the whole record is consumed.
    // A negative length or a record running past the end fails the stream,
    // leaves the text unchanged and returns false.
    bool read(std::istream* in);
};

bool operator==(const String& a, const String& b);
bool operator==(const String& a, const char* b);
bool operator==(const char* a, const String& b);
bool operator==(const std::string& a, const String& b);
bool operator==(const String& a, const std::string& b);
bool operator!=(const String& a, const String& b);
bool operator!=(const String& a, const char* b);
bool operator!=(const char* a, const String& b);
bool operator!=(const std::string& a, const String& b);
bool operator!=(const String& a, const std::string& b);
// Byte order, bytes as unsigned values, a prefix before the longer text.
bool operator<(const String& a, const String& b);

std::ostream& operator<<(std::ostream& out, const String& text);

String operator+(const String& a, const String& b);
String operator+(const String& a, const std::string& b);
String operator+(const std::string& a, const String& b);
String operator+(const String& a, const char* b);
String operator+(const char* a, const String& b);
String operator+(const String& a, char c);
String operator+(const String& a, int value);
String operator+(const String& a, unsigned int value);
String operator+(const String& a, long value);
String operator+(const String& a, unsigned long value);
String operator+(const String& a, float value);
String operator+(const String& a, double value);
// "[x]" x "[y]" y "[z]" z, each in the default stream format: p[x]1[y]2.5[z]-3
String operator+(const String& a, const FloatVector3d& v);
