#pragma once

#include <cstddef>
#include <new>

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

    // Addresses made with new are the targets that constraint slots, envelopes and
    // instances hold. Their number lets a removal skip the search for targets that
    // name the element when no element holds any.
    static void* operator new(size_t size) {
        ++onHeap;
        return ::operator new(size);
    }
    static void operator delete(void* address) noexcept {
        --onHeap;
        ::operator delete(address);
    }
    static size_t heldTargets() { return onHeap; }

private:
    inline static size_t onHeap = 0;
};
