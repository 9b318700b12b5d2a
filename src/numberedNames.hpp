#pragma once

// The first free name of a stored name followed by a number counted from 0
// (door0, door1, ...), as a load names a record whose name the level holds.
// Per stored name it keeps where the next search begins: every number below
// it gave a taken name when a search passed it. A name that leaves the level
// may free a smaller number, so freed() takes the start back down to it, and
// each search still ends at the smallest free number. A level that gets copy
// after copy of one name then pays one step a copy, not their number.

#include <cstddef>

#include "Containers.hpp"
#include "String.hpp"

class NumberedNames {
public:
    // The first of stored + 0, stored + 1, ... that taken(name) says is free.
    template <class Taken>
    String firstFree(const String& stored, Taken taken) {
        unsigned int n = next.valueOr(stored, 0);
        String candidate;
        while (candidate = stored + String(n), taken(candidate)) ++n;
        // The caller may not take the name (a record that makes no element):
        // the next search tests it again.
        if (n > 0) next[stored] = n;
        return candidate;
    }

    // The name no longer counts as taken: each stored name it is a numbered
    // name of searches from that number again.
    void freed(const String& name) {
        // Every way of reading the name as a stored name and the decimal text
        // of a number (no leading zero), the shortest number first.
        unsigned long long number = 0, power = 1;
        for (size_t digits = 1; digits <= maxDigits && digits <= name.size(); ++digits, power *= 10) {
            const char c = name[name.size() - digits];
            if (c < '0' || c > '9') return;
            number += static_cast<unsigned long long>(c - '0') * power;
            if ((c == '0' && digits > 1) || number > maxNumber) continue;
            auto found = next.find(name.substr(0, name.size() - digits));
            if (found == next.end() || found->second <= number) continue;
            if (number == 0)
                next.erase(found);
            else
                found->second = static_cast<unsigned int>(number);
        }
    }

private:
    // The decimal texts a search can make: up to the largest unsigned int.
    static constexpr size_t maxDigits = 10;
    static constexpr unsigned long long maxNumber = 0xffffffffull;
    Map<String, unsigned int> next;
};
