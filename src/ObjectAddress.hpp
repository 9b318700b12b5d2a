#pragma once

#include <cstddef>
#include <optional>
#include <unordered_map>

// The engine's one typed handle to a scene thing: a kind code and a pointer
// that the code tells how to read. Scene kinds have no virtual operations;
// whoever holds an address switches on its type. An address never owns what
// it points to.

// The kind codes. Codes 0 and 3 are the two failures of adding an element by
// name and type word, with no pointer; 12 stands for a 3D line, a sphere or a
// box alike; 17 to 19 come only from level files and 26 only from the editor.
enum ObjectType : int {
    OBJECT_NAME_TAKEN = 0,
    OBJECT_CAMERA = 1,
    OBJECT_MESH = 2,
    OBJECT_UNKNOWN_KIND = 3,
    OBJECT_LIGHT = 4,
    OBJECT_PARTICLE = 5,
    OBJECT_PARTICLE_2D = 6,
    OBJECT_PANEL = 7,
    OBJECT_TEXT_PANEL = 8,
    OBJECT_THUMBNAILS = 9,
    OBJECT_VIDEO_PANEL = 10,
    OBJECT_HAIR = 11,
    OBJECT_LINE_SPHERE_BOX = 12,
    OBJECT_LINE_2D = 13,
    OBJECT_POINT = 14,
    OBJECT_NULL = 15,
    OBJECT_MATERIAL = 16,
    OBJECT_IK_ROOT = 17,
    OBJECT_IK_JOINT = 18,
    OBJECT_IK_EFFECTOR = 19,
    OBJECT_CURVE = 20,
    OBJECT_DISK = 22,
    OBJECT_CIRCLE = 23,
    OBJECT_INSTANCE = 25,
    OBJECT_POLYGON_2D = 26,
};

struct ObjectAddress {
    int type = OBJECT_NAME_TAKEN;
    void* pointer = nullptr;

    ObjectAddress() = default;
    ObjectAddress(int type, void* pointer) : type(type), pointer(pointer) {}
};

// A resolved target an element keeps (a constraint slot, a skin bone, the
// mesh of an instance): an address, or none before it is resolved. Held by
// value, so a copy of the element has its own and nothing is freed by hand.
// The addresses held on each target are chained together, so that the
// removal of an element finds its holders without looking through every
// element that could hold one.
class HeldAddress {
public:
    HeldAddress() = default;
    HeldAddress(const ObjectAddress& address) : held(address) { hold(); }
    HeldAddress(const HeldAddress& other) : held(other.held) { hold(); }
    HeldAddress& operator=(const HeldAddress& other) {
        if (this == &other) return *this;
        release();
        held = other.held;
        hold();
        return *this;
    }
    ~HeldAddress() { release(); }

    void reset() {
        release();
        held.reset();
    }
    bool has_value() const { return held.has_value(); }
    explicit operator bool() const { return held.has_value(); }
    const ObjectAddress& operator*() const { return *held; }
    const ObjectAddress* operator->() const { return &*held; }

    // How many addresses of the element at target are held now, by every holder.
    static size_t heldOn(const void* target) {
        auto found = holders().find(target);
        return found == holders().end() ? 0 : found->second.count;
    }
    // Every address held on the element at target is reset.
    static void resetEveryOn(const void* target) {
        for (auto found = holders().find(target); found != holders().end(); found = holders().find(target))
            found->second.first->reset();
    }

private:
    std::optional<ObjectAddress> held;
    // The neighbours in the chain of the addresses held on the same target.
    HeldAddress* previous = nullptr;
    HeldAddress* next = nullptr;

    struct Chain {
        size_t count = 0;
        HeldAddress* first = nullptr;
    };
    // Never destroyed: elements that outlive the other statics still let go of their targets.
    static std::unordered_map<const void*, Chain>& holders() {
        static auto* chains = new std::unordered_map<const void*, Chain>;
        return *chains;
    }
    void hold() {
        if (!held) return;
        Chain& chain = holders()[held->pointer];
        ++chain.count;
        previous = nullptr;
        next = chain.first;
        if (next) next->previous = this;
        chain.first = this;
    }
    void release() {
        if (!held) return;
        auto found = holders().find(held->pointer);
        if (found == holders().end()) return;
        Chain& chain = found->second;
        if (previous)
            previous->next = next;
        else
            chain.first = next;
        if (next) next->previous = previous;
        previous = next = nullptr;
        if (--chain.count == 0) holders().erase(found);
    }
};
