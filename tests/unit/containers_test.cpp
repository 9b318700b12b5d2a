/*
 * Checks the ownership and copying rules of the engine's containers. Array holds its elements by
 * value and leaves pointees alone, SafeArray owns heap copies reached through pointers and deletes
 * them, and Map inserts a default on indexing and lists its keys in byte order. Node makes
 * ownership measurable: its constructors and destructor keep a static count, so each test using it
 * resets the count to 0, runs in an inner block, and expects 0 again once the containers are gone.
 */
#include "Containers.hpp"
#include "String.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

TEST(ArrayTest, EraseKeepsOrderAndIgnoresOutOfRange) {
    struct Case {
        int index;
        std::vector<std::string> left;
    } cases[] = {{1, {"a", "c"}}, {0, {"b", "c"}}, {2, {"a", "b"}}, {3, {"a", "b", "c"}}, {-1, {"a", "b", "c"}}};
    for (const Case& c : cases) {
        Array<String> array;
        for (const char* s : {"a", "b", "c"}) array.pushBack(s);
        // erase returns true even when the index, like 3 or -1 here, is outside and nothing is
        // removed.
        EXPECT_TRUE(array.erase(c.index));
        ASSERT_EQ(array.size(), c.left.size()) << c.index;
        for (size_t i = 0; i < array.size(); ++i) EXPECT_EQ(array[i], c.left[i]);
    }
    Array<int> empty;
    EXPECT_TRUE(empty.erase(0));
    EXPECT_TRUE(empty.empty());
}

TEST(ArrayTest, PointerElementsAreNotDeleted) {
    auto owner = std::make_unique<int>(5);
    {
        Array<int*> pointers;
        pointers.pushBack(owner.get());
        // Without an argument pushBack appends a default element, which for a pointer is null.
        pointers.pushBack();
        EXPECT_EQ(pointers[1], nullptr);
        pointers.erase(0);
        pointers.clear();
    }
    EXPECT_EQ(*owner, 5);  // still alive: ASan would report a use after free
}

TEST(ArrayTest, Reverse) {
    Array<int> empty;
    empty.reverse();
    EXPECT_TRUE(empty.empty());
    Array<int> one{4};
    one.reverse();
    EXPECT_EQ(one, (Array<int>{4}));
    Array<String> abc{"a", "b", "c"};
    abc.reverse();
    EXPECT_EQ(abc, (Array<String>{"c", "b", "a"}));
}

namespace {

// Counts live instances, holds a nested SafeArray, copies the way engine
// records do: by assigning into the fresh member.
struct Node {
    static int alive;
    String name;
    SafeArray<Node> children;
    Node() { ++alive; }
    // children is still empty at this point, so the appending assignment gives it exactly the
    // other's children.
    Node(const Node& other) : name(other.name) {
        ++alive;
        children = other.children;
    }
    // Assigning to a node that already has children adds the other's to them: one child plus two
    // gives three.
    Node& operator=(const Node& other) {
        name = other.name;
        children = other.children;
        return *this;
    }
    ~Node() { --alive; }
};
int Node::alive = 0;

}  // namespace

// An element with a SafeArray member and the implicit assignment, which appends
// the other's children: erase must not assign one element onto another.
TEST(ArrayTest, EraseNeverAssignsElementsOntoEachOther) {
    struct Holder {
        String name;
        SafeArray<Node> children;
    };
    Node::alive = 0;
    {
        Array<Holder> holders;
        for (int i = 0; i < 4; ++i) {
            holders.pushBack();
            holders.back().name = String(i);
            // Holder i gets i + 1 children, 1 + 2 + 3 + 4 = 10 nodes; erasing index 1 takes its 2
            // along and leaves 8. The temporaries are gone at the end of each statement.
            for (int k = 0; k <= i; ++k) holders.back().children.pushBack(Node());
        }
        Node* firstKept = holders[0].children[0];
        EXPECT_TRUE(holders.erase(1));
        ASSERT_EQ(holders.size(), 3u);
        const char* names[] = {"0", "2", "3"};
        const size_t counts[] = {1, 3, 4};
        for (size_t i = 0; i < holders.size(); ++i) {
            EXPECT_EQ(holders[i].name, names[i]);
            EXPECT_EQ(holders[i].children.size(), counts[i]) << i;
        }
        EXPECT_EQ(holders[0].children[0], firstKept);  // elements before i stay put
        EXPECT_EQ(Node::alive, 8);
    }
    EXPECT_EQ(Node::alive, 0);
}

TEST(SafeArrayTest, PushBackStoresACopy) {
    Node::alive = 0;
    {
        SafeArray<Node> array;
        Node value;
        value.name = "first";
        array.pushBack(value);
        value.name = "changed";
        EXPECT_EQ(array[0]->name, "first");
        // One is value itself, the other the array's own copy.
        EXPECT_EQ(Node::alive, 2);
    }
    EXPECT_EQ(Node::alive, 0);
}

TEST(SafeArrayTest, AssignCopiesDeeplyAndAppends) {
    Node::alive = 0;
    {
        // On the heap so that it can be destroyed before the checks: a copy that shared nodes with
        // it would then read freed memory.
        auto source = std::make_unique<SafeArray<Node>>();
        Node n;
        n.name = "a";
        n.children.pushBack(Node());
        source->pushBack(n);
        n.name = "b";
        source->pushBack(n);

        SafeArray<Node> copy;
        copy = *source;
        SafeArray<Node> held;
        Node old;
        old.name = "old";
        held.pushBack(old);
        // Assignment keeps what was there: old stays at index 0 and a, b follow, giving three.
        held = *source;
        SafeArray<Node> constructed(*source);
        source.reset();  // the copies stay intact

        ASSERT_EQ(copy.size(), 2u);
        EXPECT_EQ(copy[0]->name, "a");
        EXPECT_EQ(copy[1]->name, "b");
        ASSERT_EQ(copy[0]->children.size(), 1u);
        ASSERT_EQ(held.size(), 3u);
        EXPECT_EQ(held[0]->name, "old");
        EXPECT_EQ(held[2]->name, "b");
        EXPECT_EQ(constructed.size(), 2u);

        SafeArray<Node>& same = held;
        held = same;  // self-assignment does nothing
        EXPECT_EQ(held.size(), 3u);
    }
    EXPECT_EQ(Node::alive, 0);
}

TEST(SafeArrayTest, EraseDeletesAndKeepsOrder) {
    Node::alive = 0;
    {
        SafeArray<Node> array;
        for (const char* name : {"a", "b", "c"}) {
            Node n;
            n.name = name;
            array.pushBack(n);
        }
        // push_back takes the pointer itself and makes no node, so the count stays at the three
        // copies.
        array.push_back(nullptr);
        EXPECT_EQ(Node::alive, 3);
        array.erase(1);
        EXPECT_EQ(Node::alive, 2);
        ASSERT_EQ(array.size(), 3u);
        EXPECT_EQ(array[0]->name, "a");
        EXPECT_EQ(array[1]->name, "c");
        array.erase(2);  // the null slot: removed, nothing deleted
        EXPECT_EQ(array.size(), 2u);
        array.erase(7);  // outside: nothing
        array.erase(-1);
        EXPECT_EQ(array.size(), 2u);
        EXPECT_EQ(Node::alive, 2);
    }
    EXPECT_EQ(Node::alive, 0);
}

TEST(MapTest, IndexInsertsDefaultAndIndicesAreInByteOrder) {
    Map<String, int> counts;
    EXPECT_EQ(counts["new"], 0);
    EXPECT_EQ(counts.size(), 1u);
    counts["b"] += 2;
    // Indexing alone is enough to insert the key with 0.
    counts["a"];
    counts["B"];
    counts.erase("new");
    Array<String> keys = counts.indices();
    // Upper case sorts first: B is 66, a is 97, b is 98.
    EXPECT_EQ(keys, (Array<String>{"B", "a", "b"}));
    EXPECT_EQ(counts["b"], 2);
    EXPECT_EQ(counts.count("zz"), 0u);

    Map<int, int*> pointers;
    EXPECT_EQ(pointers[3], nullptr);
    Map<int, Array<int>> lists;
    EXPECT_TRUE(lists[1].empty());
}
