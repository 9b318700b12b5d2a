/*
 * Works through numbers word by word with 32- or 64-bit accumulators, moving what exceeds 16 bits
 * into the next word. Words past a handle's count read as zero and writes past a result's count
 * are dropped, so operands and results may differ in length. Remainders by a long modulus come
 * from shifting, comparing and subtracting, while the decimal conversions repeat the small
 * multiply, divide and remainder. The string functions allocate, and their caller releases what
 * they return.
 */
#include "integer.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <new>
#include <vector>

namespace {

// Usable words of a handle: a handle without words has none, whatever its count.
inline int wordsOf(integer x) { return x.words && x.count > 0 ? x.count : 0; }

// Operands of unequal length need no padding: a missing high word reads as zero.
inline unsigned short wordAt(integer x, int i) { return i < wordsOf(x) ? x.words[i] : 0; }

// Index of the highest non-zero word, or -1 for zero.
int topWord(integer x) {
    for (int i = wordsOf(x) - 1; i >= 0; --i)
        if (x.words[i] != 0) return i;
    return -1;
}

// A from at or past the count clears nothing, so callers may pass the index their loop ended on
// even when it ran past the result.
void clearFrom(integer x, int from) {
    int n = wordsOf(x);
    if (from < n) std::memset(x.words + from, 0, sizeof(unsigned short) * size_t(n - from));
}

// Bits per decimal digit, used to size words from digits and digits from words.
const double log2of10 = 3.321928094887362;

}  // namespace

// On a negative count or a failed allocation the handle has null words and count 0, which the
// functions here take as zero with no room for a result.
integer create_integer(int count) {
    integer x{nullptr, 0};
    if (count < 0) {
        std::cerr << "Out of memory exception" << std::endl;
        return x;
    }
    // A count of 0 still gets one word of storage, though the handle reports none usable.
    x.words = new (std::nothrow) unsigned short[size_t(count) ? size_t(count) : 1];
    if (!x.words) {
        std::cerr << "Out of memory exception" << std::endl;
        return x;
    }
    x.count = count;
    return x;
}

void free_integer(integer x) {
    // Key material passes through these words: leave none of it in freed memory.
    if (x.words) {
        // Writing through volatile keeps the compiler from dropping the clearing as dead stores
        // before the delete.
        volatile unsigned short* w = x.words;
        for (int i = 0; i < x.count; ++i) w[i] = 0;
    }
    delete[] x.words;
}

void set_zero_integer(integer x) { clearFrom(x, 0); }

int is_zero_integer(integer x) { return topWord(x) < 0 ? 1 : 0; }

// Copies the low words that fit both: three words into a target of two lose the highest, and a
// longer target is filled up with zeros.
void copy_integer(integer source, integer target) {
    int n = std::min(wordsOf(source), wordsOf(target));
    if (n > 0) std::memmove(target.words, source.words, sizeof(unsigned short) * size_t(n));
    clearFrom(target, n);
}

// Returns a second handle on the same words with the leading zero words left out of its count: {5,
// 0, 0} gets count 1, and zero keeps one word. Only one of the two handles may be freed.
integer optimize_integer(integer x) {
    int top = topWord(x);
    integer shorter = x;
    if (wordsOf(x) > 0) shorter.count = top < 0 ? 1 : top + 1;
    return shorter;
}

// The result may be one of the operands, since each word is read before it is written. The loop
// runs on while a carry is left: 0xFFFF + 1 stores 0, then 1 in the next word if the result has
// one.
void add_integer(integer left, integer right, integer result) {
    int ln = wordsOf(left), rn = wordsOf(right), out = wordsOf(result);
    uint32_t carry = 0;
    int i = 0;
    for (; i < ln || i < rn || carry; ++i) {
        uint32_t sum = carry + wordAt(left, i) + wordAt(right, i);
        if (i < out) result.words[i] = uint16_t(sum);
        carry = sum >> 16;
    }
    clearFrom(result, i);
}

// Gives the true difference only when left is at least right, as a borrow out of left's top word
// is dropped. {0, 1} minus {1} stores 0xFFFF and borrows, then stores 0, which is 65535.
void subtract_integer(integer left, integer right, integer result) {
    int ln = wordsOf(left), out = wordsOf(result);
    uint32_t borrow = 0;
    for (int i = 0; i < ln; ++i) {
        // With the borrow b can reach 65536, which 32 bits hold, so the comparison below still
        // finds the next borrow.
        uint32_t a = left.words[i], b = wordAt(right, i) + borrow;
        if (i < out) result.words[i] = uint16_t(a - b);
        borrow = a < b ? 1 : 0;
    }
    clearFrom(result, ln);
}

void multiply_small_integer(integer left, unsigned short factor, integer result) {
    int ln = wordsOf(left), out = wordsOf(result);
    uint32_t carry = 0;
    int i = 0;
    for (; i < ln || carry; ++i) {
        // The largest product plus carry still fits 32 bits; the cast keeps the product out of
        // signed int, where it could overflow. 40000 * 10 stores 6784 and carries 6.
        uint32_t t = (i < ln ? uint32_t(left.words[i]) * factor : 0) + carry;
        if (i < out) result.words[i] = uint16_t(t);
        carry = t >> 16;
    }
    clearFrom(result, i);
}

// Sums the products column by column. The result must not share words with an operand, because
// later columns still read the low words.
void multiply_integer(integer left, integer right, integer result) {
    int topL = topWord(left), topR = topWord(right), out = wordsOf(result);
    if (topL < 0 || topR < 0) {
        set_zero_integer(result);
        return;
    }
    // A column of n products below 2^32 plus the carry stays far below 2^64.
    uint64_t carry = 0;
    int i = 0;
    for (; i <= topL + topR || carry; ++i) {
        uint64_t sum = carry;
        // The bounds keep both indices within the significant words: with topL 2 and topR 1,
        // column 2 takes a from 1 to 2.
        int from = i > topR ? i - topR : 0;
        int to = i < topL ? i : topL;
        for (int a = from; a <= to; ++a) sum += uint64_t(uint32_t(left.words[a]) * right.words[i - a]);
        if (i < out) result.words[i] = uint16_t(sum);
        carry = sum >> 16;
    }
    clearFrom(result, i);
}

// Counts do not matter, only values: {5} equals {5, 0}.
int compare_integers(integer left, integer right) {
    for (int i = std::max(wordsOf(left), wordsOf(right)) - 1; i >= 0; --i) {
        unsigned short a = wordAt(left, i), b = wordAt(right, i);
        if (a != b) return a < b ? -1 : 1;
    }
    return 0;
}

void shift_left_one_integer(integer x) {
    // Goes from the top down, so that each word takes the high bit of the one below before that
    // one is shifted.
    for (int i = wordsOf(x) - 1; i >= 0; --i)
        x.words[i] = uint16_t(x.words[i] << 1 | (i > 0 ? x.words[i - 1] >> 15 : 0));
}

void shift_right_one_integer(integer x) {
    int n = wordsOf(x);
    // Goes upwards for the same reason: the low bit of the word above is taken before it is
    // shifted out.
    for (int i = 0; i < n; ++i) x.words[i] = uint16_t(x.words[i] >> 1 | (i + 1 < n ? (x.words[i + 1] & 1) << 15 : 0));
}

unsigned short mod_small_integer(integer x, unsigned short modulus) {
    if (modulus == 0) return 0;  // outside the contract; no division by zero
    uint32_t r = 0;
    // The remainder is below a 16-bit modulus, so it fits with the next word in 32 bits.
    for (int i = wordsOf(x) - 1; i >= 0; --i) r = ((r << 16) | x.words[i]) % modulus;
    return uint16_t(r);
}

// The result may share storage with left or modulus: it is written only after left is read and the
// modulus copied.
void mod_integer(integer left, integer modulus, integer result) {
    int out = wordsOf(result);
    int mTop = topWord(modulus);
    if (mTop < 0) {
        // Nothing to subtract: the value modulo 65536^(modulus count + 1).
        int keep = std::min({wordsOf(left), wordsOf(modulus) + 1, out});
        if (keep > 0) std::memmove(result.words, left.words, sizeof(unsigned short) * size_t(keep));
        clearFrom(result, keep);
        return;
    }
    // Binary long division over the significant words only: the remainder stays
    // below the modulus, so twice it plus one bit fits in one word more.
    int n = mTop + 2;
    std::vector<unsigned short> r(size_t(n), 0), m(size_t(n), 0);
    std::memcpy(m.data(), modulus.words, sizeof(unsigned short) * size_t(mTop + 1));
    integer rem{r.data(), n}, mod{m.data(), n};
    for (int w = topWord(left); w >= 0; --w) {
        for (int bit = 15; bit >= 0; --bit) {
            shift_left_one_integer(rem);
            r[0] |= (left.words[w] >> bit) & 1;
            // One subtraction per bit is enough, as the doubled remainder plus one is below twice
            // the modulus. For 13 mod 5 the remainder goes 1, 3, 6 less 5 is 1, then 3.
            if (compare_integers(rem, mod) >= 0) subtract_integer(rem, mod, rem);
        }
    }
    int keep = std::min(n, out);
    if (keep > 0) std::memcpy(result.words, r.data(), sizeof(unsigned short) * size_t(keep));
    clearFrom(result, keep);
    volatile unsigned short* wipe = r.data();
    for (int i = 0; i < n; ++i) wipe[i] = 0;
}

void divide_small_integer(integer left, unsigned short divisor, integer result) {
    if (divisor == 0) return;  // outside the contract; no division by zero
    int out = wordsOf(result);
    uint32_t rem = 0;
    for (int i = wordsOf(left) - 1; i >= 0; --i) {
        // As rem is below the divisor, the quotient fits one word. {6784, 6} by 10 gives 0 with 6
        // left, then 400000 / 10 = 40000.
        uint32_t t = (rem << 16) | left.words[i];
        if (i < out) result.words[i] = uint16_t(t / divisor);
        rem = t % divisor;
    }
}

integer string_to_integer(const char* digits) {
    size_t length = digits ? std::strlen(digits) : 0;
    // Rounded up to whole words: 5 digits need 16.6 bits, so 2 words. Null or empty text gives
    // count 0, which reads as zero.
    integer x = create_integer(int(std::ceil(double(length) * log2of10 * 0.0625)));
    set_zero_integer(x);
    integer digit = create_integer(1);
    for (size_t i = 0; i < length; ++i) {
        // Each digit multiplies the value so far by ten and adds itself: "407" goes 4, 40, 407.
        // Characters are not checked, so the text must hold decimal digits only.
        multiply_small_integer(x, 10, x);
        if (digit.words) digit.words[0] = uint16_t(digits[i] - '0');
        add_integer(x, digit, x);
    }
    free_integer(digit);
    return x;
}

char* integer_to_string(integer x) {
    // The digits that many words can need, rounded up, plus the terminator and one spare: one word
    // gives 5 + 2, and 65535 has 5 digits.
    size_t size = size_t(std::ceil(double(wordsOf(x)) * 16.0 / log2of10)) + 2;
    char* text = new char[size];
    size_t length = 0;
    if (is_zero_integer(x)) text[length++] = '0';
    while (!is_zero_integer(x) && length + 1 < size) {
        // Digits come out lowest first and are reversed below. The remainder must be taken before
        // the division changes x.
        text[length++] = char('0' + mod_small_integer(x, 10));
        divide_small_integer(x, 10, x);
    }
    text[length] = '\0';
    for (size_t i = 0, j = length ? length - 1 : 0; i < j; ++i, --j) std::swap(text[i], text[j]);
    return text;
}

char* integer_to_string_remain(integer x) {
    // The conversion divides its argument down to 0, so it is given a copy.
    integer copy = create_integer(wordsOf(x));
    copy_integer(x, copy);
    char* text = integer_to_string(copy);
    free_integer(copy);
    return text;
}
