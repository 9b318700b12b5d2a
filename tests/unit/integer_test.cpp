/*
 * Checks unsigned integers of any length, held as 16-bit words with the least significant first,
 * from decimal text through arithmetic and shifts to remainders. Results go into a handle the
 * caller has sized beforehand: spare high words are cleared, and a carry beyond the last word is
 * lost. A small owner frees each handle, so operands can be temporaries that live until the call
 * ends. Worked cases cover the edges, and a seeded random run compares the functions with the
 * compiler's 128-bit arithmetic.
 */
#include "integer.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// Owns an integer for the length of a test.
struct Int {
    integer x;
    // Words are listed from the lowest up: {0, 1} is 65536 and {4, 1} is 65540.
    explicit Int(std::vector<unsigned short> words) : x(create_integer(int(words.size()))) {
        for (size_t i = 0; i < words.size(); ++i) x.words[i] = words[i];
    }
    // A tag that marks the constructor taking over a handle made elsewhere, such as by
    // string_to_integer, which the destructor then frees.
    struct Owned {};
    Int(Owned, integer owned) : x(owned) {}
    // A copy would free the same words twice. The helpers below can still return an Int, because
    // C++17 builds the returned temporary directly in the caller's variable.
    Int(const Int&) = delete;
    ~Int() { free_integer(x); }
    std::vector<unsigned short> words() const { return std::vector<unsigned short>(x.words, x.words + x.count); }
};

Int zeros(int count) { return Int(std::vector<unsigned short>(size_t(count), 0)); }

Int fromU64(uint64_t v, int count) {
    std::vector<unsigned short> w(size_t(count), 0);
    // The bound of 4 also keeps the shift below 64, where it would be undefined. Further words
    // stay 0.
    for (int i = 0; i < count && i < 4; ++i) w[size_t(i)] = uint16_t(v >> (16 * i));
    return Int(w);
}

unsigned __int128 toU128(const Int& n) {
    unsigned __int128 v = 0;
    // Starts at the highest word. Eight words fill the 128 bits; with more, the highest would be
    // shifted out.
    for (int i = n.x.count - 1; i >= 0; --i) v = (v << 16) | n.x.words[i];
    return v;
}

std::string text(integer x) {
    // The caller owns the returned text, which is freed here with delete[] once it has been
    // copied.
    std::unique_ptr<char[]> t(integer_to_string_remain(x));
    return t.get();
}

// This is 2^512 - 1, which fills 32 words with 65535.
const char max512[] =
    "13407807929942597099574024998205846127479365820592393377723561443721764030073546976801874298166903427690"
    "031858186486050853753882811946569946433649006084095";

}  // namespace

TEST(Integer, DecimalConversion) {
    Int n(Int::Owned{}, string_to_integer("256"));
    EXPECT_EQ(n.x.count, 1);
    EXPECT_EQ(n.words(), (std::vector<unsigned short>{256}));
    std::unique_ptr<char[]> t(integer_to_string(n.x));
    EXPECT_STREQ(t.get(), "256");
    EXPECT_TRUE(is_zero_integer(n.x));  // consumed

    // Empty text gives a handle with no words, which still prints as "0".
    Int empty(Int::Owned{}, string_to_integer(""));
    EXPECT_EQ(empty.x.count, 0);
    EXPECT_EQ(text(empty.x), "0");
    EXPECT_EQ(text(Int({0}).x), "0");
    EXPECT_EQ(text(Int({65535}).x), "65535");

    Int big(Int::Owned{}, string_to_integer(max512));
    ASSERT_EQ(big.x.count, 33);
    for (int i = 0; i < 32; ++i) EXPECT_EQ(big.x.words[i], 65535);
    EXPECT_EQ(big.x.words[32], 0);
    EXPECT_EQ(text(big.x), max512);
    EXPECT_EQ(text(big.x), max512);  // the _remain form keeps the value
}

TEST(Integer, CompareByValueAcrossCounts) {
    // Words missing from the shorter number count as 0, so a longer array is not by itself a
    // larger number.
    EXPECT_EQ(compare_integers(Int({5}).x, Int({5, 0, 0}).x), 0);
    EXPECT_EQ(compare_integers(Int({5}).x, Int({4, 1}).x), -1);
    EXPECT_EQ(compare_integers(Int({0, 1}).x, Int({65535}).x), 1);
    EXPECT_EQ(is_zero_integer(Int({}).x), 1);
}

TEST(Integer, AddAndSubtractCarry) {
    Int sum = zeros(2);
    add_integer(Int({65535}).x, Int({1}).x, sum.x);
    EXPECT_EQ(sum.words(), (std::vector<unsigned short>{0, 1}));

    // The nines show that the subtraction also overwrites the words its result does not need.
    Int diff({9, 9, 9});
    subtract_integer(Int({0, 1}).x, Int({1}).x, diff.x);
    EXPECT_EQ(diff.words(), (std::vector<unsigned short>{65535, 0, 0}));

    // In place, and a carry with no room left is dropped rather than written past the end.
    Int a({65535, 65535});
    add_integer(a.x, Int({1}).x, a.x);
    EXPECT_EQ(a.words(), (std::vector<unsigned short>{0, 0}));
}

TEST(Integer, Multiply) {
    Int product({7, 7, 7, 7});
    multiply_integer(Int({0, 0}).x, Int({3}).x, product.x);
    EXPECT_EQ(product.words(), (std::vector<unsigned short>{0, 0, 0, 0}));

    Int six = zeros(6);
    // (2^48 - 1)^2 = 2^96 - 2^49 + 1: bit 48 is clear, so word 3 is 65534, and the added 1 is word
    // 0.
    multiply_integer(Int({65535, 65535, 65535}).x, Int({65535, 65535, 65535}).x, six.x);
    EXPECT_EQ(six.words(), (std::vector<unsigned short>{1, 0, 0, 65534, 65535, 65535}));

    // (2^512 - 1)^2 = 2^1024 - 2^513 + 1
    Int ones(std::vector<unsigned short>(32, 65535));
    Int square = zeros(64);
    multiply_integer(ones.x, ones.x, square.x);
    std::vector<unsigned short> expected(64, 65535);
    expected[0] = 1;
    for (int i = 1; i < 32; ++i) expected[size_t(i)] = 0;
    // Taking away 2^513 leaves bit 512 clear, the lowest bit of word 32.
    expected[32] = 65534;
    EXPECT_EQ(square.words(), expected);

    Int small = zeros(3);
    multiply_small_integer(Int({65535, 65535}).x, 65535, small.x);
    EXPECT_EQ(toU128(small), (unsigned __int128)0xFFFFFFFFu * 65535u);
}

TEST(Integer, ShiftsAndSmallDivision) {
    // 32768 is the top bit of the only word, so doubling it loses the bit and leaves 0.
    Int a({32768});
    shift_left_one_integer(a.x);
    EXPECT_EQ(a.words(), (std::vector<unsigned short>{0}));
    Int b({1});
    shift_right_one_integer(b.x);
    EXPECT_EQ(b.words(), (std::vector<unsigned short>{0}));
    // 32768 + 65536 = 98304. Doubled it is 196608, or 3 * 65536, so the bit carried out of word 0
    // joins the shifted 1 in word 1.
    Int c({32768, 1});
    shift_left_one_integer(c.x);
    EXPECT_EQ(c.words(), (std::vector<unsigned short>{0, 3}));
    shift_right_one_integer(c.x);
    EXPECT_EQ(c.words(), (std::vector<unsigned short>{32768, 1}));

    Int q({0, 1});
    // Source and result are the same handle: 65536 / 256 = 256 moves down into word 0.
    divide_small_integer(q.x, 256, q.x);
    EXPECT_EQ(q.words(), (std::vector<unsigned short>{256, 0}));
    EXPECT_EQ(mod_small_integer(Int({0, 1}).x, 1000), 536);
}

TEST(Integer, Remainder) {
    // The remainder gets one word more than the modulus, here and in the other cases.
    Int r = zeros(2);
    mod_integer(Int({1000}).x, Int({7}).x, r.x);
    EXPECT_EQ(r.words(), (std::vector<unsigned short>{6, 0}));
    Int s = zeros(3);
    mod_integer(Int({5}).x, Int({0, 1}).x, s.x);
    EXPECT_EQ(s.words(), (std::vector<unsigned short>{5, 0, 0}));
    // A zero modulus subtracts nothing: the value modulo 65536^(modulus count + 1).
    Int z = zeros(3);
    mod_integer(Int({1, 2, 3}).x, Int({0}).x, z.x);
    EXPECT_EQ(z.words(), (std::vector<unsigned short>{1, 2, 0}));
}

TEST(Integer, AgreesWithWideArithmetic) {
    // The fixed seed makes every run use the same numbers, so a failure can be repeated.
    std::mt19937_64 random(12345);
    for (int round = 0; round < 300; ++round) {
        // The random shifts vary the lengths, so short and long operands meet. A shift can leave
        // 0, which is no valid modulus for the % below.
        uint64_t a = random() >> (random() % 64), b = random() >> (random() % 64), m = random() >> (random() % 63);
        if (m == 0) m = 1;
        Int left = fromU64(a, 4), right = fromU64(b, 4), modulus = fromU64(m, 4);
        // Sized so that nothing is lost: 4 + 4 words for the product and one extra word for the
        // carry of the sum.
        Int product = zeros(8), sum = zeros(5), remainder = zeros(5), small = zeros(8);
        multiply_integer(left.x, right.x, product.x);
        EXPECT_EQ(toU128(product), (unsigned __int128)a * b);
        add_integer(left.x, right.x, sum.x);
        EXPECT_EQ(toU128(sum), (unsigned __int128)a + b);
        mod_integer(product.x, modulus.x, remainder.x);
        EXPECT_EQ(toU128(remainder), ((unsigned __int128)a * b) % m);
        EXPECT_EQ(compare_integers(left.x, right.x), a < b ? -1 : a > b ? 1 : 0);
        // Setting the lowest bit keeps the divisor from being 0.
        unsigned short d = uint16_t(random() | 1);
        EXPECT_EQ(mod_small_integer(product.x, d), (unsigned short)(((unsigned __int128)a * b) % d));
        divide_small_integer(product.x, d, small.x);
        EXPECT_EQ(toU128(small), ((unsigned __int128)a * b) / d);
    }
}

TEST(Integer, CopyAndOptimize) {
    Int source({1, 2, 3});
    Int longer({9, 9, 9, 9});
    // The destination keeps its count: a longer one is filled up with zeros, a shorter one loses
    // the high words.
    copy_integer(source.x, longer.x);
    EXPECT_EQ(longer.words(), (std::vector<unsigned short>{1, 2, 3, 0}));
    Int shorter({9, 9});
    copy_integer(source.x, shorter.x);
    EXPECT_EQ(shorter.words(), (std::vector<unsigned short>{1, 2}));
    EXPECT_EQ(optimize_integer(Int({4, 0, 0}).x).count, 1);
}

TEST(Integer, NegativeCountGivesAnEmptyHandle) {
    // The error text goes to stderr, so it is captured for the comparison.
    testing::internal::CaptureStderr();
    integer x = create_integer(-1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Out of memory exception\n");
    EXPECT_EQ(x.count, 0);  // nothing pretends to hold words it lacks
    EXPECT_TRUE(is_zero_integer(x));
    // Freeing must accept a handle that holds no words.
    free_integer(x);
}
