// The addresses of elements that other elements hold, counted and found by
// their target wherever copies, reassignments and growing lists put them.

#include <gtest/gtest.h>

#include "Containers.hpp"
#include "ObjectAddress.hpp"

TEST(HeldAddress, ResettingATargetReachesEveryHolderOfItAndNoOther) {
    int first = 0, second = 0;
    const ObjectAddress toFirst(OBJECT_NULL, &first), toSecond(OBJECT_MESH, &second);
    {
        // Slots moved by every growth of their list, alternating between the targets.
        Array<HeldAddress> slots;
        for (int i = 0; i < 100; ++i) slots.push_back(i % 2 ? toSecond : toFirst);
        HeldAddress copied(slots[0]);
        HeldAddress reassigned(toFirst);
        reassigned = toSecond;
        reassigned = reassigned;
        HeldAddress letGo(toFirst);
        letGo.reset();
        { HeldAddress gone(toFirst); }
        EXPECT_EQ(HeldAddress::heldOn(&first), 51u);
        EXPECT_EQ(HeldAddress::heldOn(&second), 51u);

        HeldAddress::resetEveryOn(&first);
        EXPECT_EQ(HeldAddress::heldOn(&first), 0u);
        EXPECT_EQ(HeldAddress::heldOn(&second), 51u);
        for (size_t i = 0; i < slots.size(); ++i) {
            EXPECT_EQ(static_cast<bool>(slots[i]), i % 2 == 1) << i;
            if (slots[i]) {
                EXPECT_EQ(slots[i]->pointer, &second) << i;
            }
        }
        EXPECT_FALSE(copied);
        ASSERT_TRUE(reassigned);
        EXPECT_EQ(reassigned->type, OBJECT_MESH);

        // A reset holder holds again, and is found again.
        copied = toFirst;
        EXPECT_EQ(HeldAddress::heldOn(&first), 1u);
        HeldAddress::resetEveryOn(&first);
        EXPECT_FALSE(copied);
    }
    EXPECT_EQ(HeldAddress::heldOn(&second), 0u);
    HeldAddress::resetEveryOn(&second);  // no holder left: nothing to reach
}
