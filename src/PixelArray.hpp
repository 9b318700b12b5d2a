#pragma once

// The pixel array of an image record, owned by every record that holds it.
// Copies of a record share one array, which goes when the last of them lets
// go of it; no holder frees it by hand. Whoever takes the pixels over (an
// upload, texture.delete) may release the array at once for every holder:
// each of them then holds no pixels, which is the loaded flag the copies share.
// The allocation counters of leaks follow each array under the site it was
// made for.

#include <cstddef>
#include <memory>

class PixelArray {
public:
    PixelArray() = default;

    // A new array of that many bytes (zeroed when asked), counted under the
    // leaks site; an empty holder when the memory cannot be had.
    static PixelArray allocate(size_t bytes, const char* site, bool zeroed = false);
    // A holder of bytes that someone else keeps: nothing frees them here.
    static PixelArray borrow(unsigned char* bytes, size_t size);

    // The bytes, or null when none are held (never made, or released).
    unsigned char* get() const;
    size_t size() const;
    explicit operator bool() const { return get() != nullptr; }
    unsigned char& operator[](size_t i) const { return get()[i]; }

    // A new array of that many bytes for this holder and every holder that
    // shares its array (the one it held goes); false, and no array, when the
    // memory cannot be had.
    bool renew(size_t bytes, const char* site, bool zeroed = false);
    // Frees the array now, for every holder.
    void release();
    // This holder lets go; the array goes with its last holder.
    void reset() { store.reset(); }
    // True when both hold the same array, released or not.
    bool shares(const PixelArray& other) const { return store && store == other.store; }

    // Counts the loaded flag the holders share under the leaks site, once,
    // until the last holder lets go; a holder without an array gets a flag of
    // its own first.
    void countLoadedFlag(const char* site);

private:
    struct Store;
    std::shared_ptr<Store> store;
};
