#pragma once

// Stateless conversions to text, used chiefly by the log files, the script
// binding and the start-up code. One global instance: stringFunctions.

#include <string>

#include "String.hpp"

struct FloatVector3d;

class StringFunctions {
public:
    String toString(bool value) const;  // "true" / "false"
    String toStringBool(bool value) const;
    String toString(int value) const;
    String toString(long value) const;
    String toString(unsigned long value) const;
    String toString(unsigned int value) const;          // "(uint)" then "%u": (uint)7
    String toString(float value) const;                 // "%f": 0.500000
    String toString(double value) const;                // "%f", so a double needs no cast
    String toString(const FloatVector3d& value) const;  // "(FloatVector3d)[x]%f[y]%f[z]%f"
    String toString(char value) const;                  // that one character; '\0' gives ""

    bool contains(std::string text, std::string part) const;  // an empty part is contained
    // Stores only the first character of text (zero when empty) into out[0].
    bool toFixedCharArray(char* out, std::string text) const;
    int pixelSize(std::string text) const;  // length * 9
    // Leading white space, sign and decimal digits, as atoi; 0 without digits.
    // Values beyond int are clamped.
    int toInt(std::string text) const;
    String toLower(std::string text) const;  // lower-cased copy (ASCII A-Z)
};

extern StringFunctions stringFunctions;
