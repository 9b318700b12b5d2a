#pragma once

// Holders of a level's elements outside the level's own lists (the editor's
// selection, its solo state and the windows that show the selection). The
// level store tells every holder before an element is deleted, and before a
// level is destroyed or stops being the current one, so that nothing keeps a
// pointer into what goes; and before the GL texture of a level's images is
// deleted, so that nothing draws a freed name.

#include "Containers.hpp"

class Level;

class ElementHolder {
public:
    // Registered while it lives.
    ElementHolder();
    ElementHolder(const ElementHolder&) = delete;
    ElementHolder& operator=(const ElementHolder&) = delete;

    // The element is about to be deleted: the holder lets go of it.
    virtual void letGo(const void* element) = 0;
    // Every one of the elements is about to be deleted: as letGo for each,
    // which a holder of many elements does in one pass.
    virtual void letGoOfEach(const Array<const void*>& elements) {
        for (const void* element : elements) letGo(element);
    }
    // The level is about to be destroyed or to stop being the current one:
    // the holder lets go of every element of it.
    virtual void letGoOfLevel(const Level& level) = 0;
    // The GL texture of a level's images is about to be deleted.
    virtual void letGoOfTexture(unsigned int) {}

protected:
    ~ElementHolder();
};

// Tells every registered holder.
void letGoOf(const void* element);
void letGoOfEach(const Array<const void*>& elements);
void letGoOfLevel(const Level& level);
void letGoOfTexture(unsigned int name);
