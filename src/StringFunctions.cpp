/*
 * Turns numbers, flags, vectors and characters into text, and offers a few small text helpers. The
 * plain integer conversions go straight to String's constructors, while unsigned int, float,
 * double and vector values go through the printf helper format, so their text differs from what
 * String itself would give. No method keeps state, so calls can come in any order.
 */
#include "StringFunctions.hpp"

#include "Types.hpp"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <vector>

StringFunctions stringFunctions;

namespace {

// printf into a text of whatever length the format needs ("%f" of 1e38 is long).
String format(const char* pattern, ...) {
    // The first vsnprintf only counts, and it uses up args, so the writing pass needs the copy
    // taken beforehand. The buffer has one byte more than the count for the closing zero, which
    // assign leaves out. A count of 0 or an error gives an empty text.
    va_list args;
    va_start(args, pattern);
    va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, pattern, args);
    va_end(args);
    String result;
    if (length > 0) {
        std::vector<char> buffer(static_cast<size_t>(length) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), pattern, again);
        result.assign(buffer.data(), static_cast<size_t>(length));
    }
    va_end(again);
    return result;
}

}  // namespace

String StringFunctions::toString(bool value) const { return value ? "true" : "false"; }
String StringFunctions::toStringBool(bool value) const { return toString(value); }
String StringFunctions::toString(int value) const { return String(value); }
String StringFunctions::toString(long value) const { return String(value); }
String StringFunctions::toString(unsigned long value) const { return String(value); }
String StringFunctions::toString(unsigned int value) const { return format("(uint)%u", value); }
String StringFunctions::toString(float value) const { return format("%f", static_cast<double>(value)); }
String StringFunctions::toString(double value) const { return format("%f", value); }

String StringFunctions::toString(const FloatVector3d& value) const {
    return format("(FloatVector3d)[x]%f[y]%f[z]%f", static_cast<double>(value.x), static_cast<double>(value.y),
                  static_cast<double>(value.z));
}

String StringFunctions::toString(char value) const {
    if (value == '\0') return String();
    return String(1, value);
}

bool StringFunctions::contains(std::string text, std::string part) const {
    return text.find(part) != std::string::npos;
}

bool StringFunctions::toFixedCharArray(char* out, std::string text) const {
    out[0] = text.c_str()[0];
    return true;
}

int StringFunctions::pixelSize(std::string text) const { return static_cast<int>(text.size()) * 9; }

int StringFunctions::toInt(std::string text) const {
    // Where long is wider than int, 3000000000 parses in full and is cut to 2147483647 below;
    // where both are equally wide, strtol itself saturates.
    const long value = std::strtol(text.c_str(), nullptr, 10);
    if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

String StringFunctions::toLower(std::string text) const {
    String copy(std::move(text));
    return copy.toLower();
}
