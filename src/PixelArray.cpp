#include "PixelArray.hpp"

#include <cstring>
#include <new>
#include <utility>

#include "leaks.hpp"

struct PixelArray::Store {
    unsigned char* bytes = nullptr;
    size_t size = 0;
    const char* site = nullptr;  // null for borrowed bytes
    const char* flagSite = nullptr;

    Store() = default;
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;
    ~Store() {
        free();
        if (flagSite) --leaks[flagSite];
    }

    void free() {
        unsigned char* const held = site ? bytes : nullptr;
        // Let go of before the counter goes down: its lookup may find memory run out, and the
        // array must not be deleted twice then.
        bytes = nullptr;
        size = 0;
        if (!held) return;
        delete[] held;
        --leaks[site];
    }
};

PixelArray PixelArray::allocate(size_t bytes, const char* site, bool zeroed) {
    PixelArray made;
    if (!made.renew(bytes, site, zeroed)) made.reset();
    return made;
}

bool PixelArray::renew(size_t bytes, const char* newSite, bool zeroed) {
    if (!store) store = std::make_shared<Store>();
    store->free();
    unsigned char* array = new (std::nothrow) unsigned char[bytes > 0 ? bytes : 1];
    if (!array) return false;
    if (zeroed) std::memset(array, 0, bytes);
    // Held before it is counted: the counter's lookup may find memory run out.
    store->bytes = array;
    store->size = bytes;
    store->site = newSite;
    ++leaks[newSite];
    return true;
}

PixelArray PixelArray::borrow(unsigned char* bytes, size_t size) {
    PixelArray held;
    held.store = std::make_shared<Store>();
    held.store->bytes = bytes;
    held.store->size = bytes ? size : 0;
    return held;
}

unsigned char* PixelArray::get() const { return store ? store->bytes : nullptr; }

size_t PixelArray::size() const { return store ? store->size : 0; }

void PixelArray::release() {
    if (store) store->free();
}

void PixelArray::countLoadedFlag(const char* site) {
    if (!store) store = std::make_shared<Store>();
    if (store->flagSite) return;
    store->flagSite = site;
    ++leaks[site];
}
