// The bones each vertex of a skinned mesh hands to the envelope program: the
// envelopes' numbers in the piece being drawn and a vertex's four heaviest
// weights.

#include <gtest/gtest.h>

#include <vector>

#include "envelope.hpp"
#include "objects.hpp"

namespace {

TEST(SkinBones, EnvelopeNumbersFollowThePieceBeingDrawn) {
    Object whole;
    whole.envelopes.resize(3);
    EXPECT_EQ(boneNumbers(whole), (Array<int>{0, 1, 2}));

    Object cut;
    cut.envelopes.resize(5);
    cut.pieceCount = 2;
    cut.pieceBones = {{0, 1}, {1, 3, 4}};
    cut.currentPiece = 1;
    EXPECT_EQ(boneNumbers(cut), (Array<int>{-1, 0, -1, 1, 2}));

    // No bone matrix past the sixteenth: such envelopes weigh nothing.
    Object many;
    many.envelopes.resize(maxPieceBones + 2);
    Array<int> numbers = boneNumbers(many);
    EXPECT_EQ(numbers[maxPieceBones - 1], maxPieceBones - 1);
    EXPECT_EQ(numbers[maxPieceBones], -1);
}

TEST(SkinBones, TheFourHeaviestWeightsOfAVertex) {
    struct Case {
        const char* name;
        std::vector<float> weights;  // per envelope; empty: the vertex has none
        Array<int> numbers;
        std::vector<float> bones, fractions;
    } cases[] = {
        {"no weights", {}, {0, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}},
        {"one bone", {0, 1}, {0, 1}, {1, 0, 0, 0}, {1, 0, 0, 0}},
        {"heaviest first, lightest of five dropped",
         {0.1f, 0.3f, 0.05f, 0.25f, 0.3f},
         {0, 1, 2, 3, 4},
         {1, 4, 3, 0},
         {0.3f, 0.3f, 0.25f, 0.1f}},
        {"envelopes outside the piece skipped", {0.5f, 0.5f}, {-1, 7}, {7, 0, 0, 0}, {0.5f, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<float> weights = c.weights;
        Vertex v;
        v.weights = weights.empty() ? nullptr : weights.data();
        VertexBones follows = vertexBones(v, c.numbers);
        EXPECT_EQ(std::vector<float>(follows.bone, follows.bone + 4), c.bones);
        EXPECT_EQ(std::vector<float>(follows.weight, follows.weight + 4), c.fractions);
    }
}

}  // namespace
