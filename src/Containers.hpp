#pragma once

// The engine's container templates: thin layers over the standard containers.
// Array holds values (pointer elements are never deleted by it), SafeArray owns
// heap elements and copies deeply, Map's [] inserts a default value.

#include <algorithm>
#include <map>
#include <type_traits>
#include <utility>
#include <vector>

template <class T>
class Array : public std::vector<T> {
public:
    using std::vector<T>::vector;
    using std::vector<T>::erase;

    void pushBack() { this->emplace_back(); }
    void pushBack(const T& value) { this->push_back(value); }

    // Removes element i keeping the order of the others; an index outside the
    // array removes nothing. Always true.
    bool erase(int i) {
        if (i < 0 || static_cast<size_t>(i) >= this->size()) return true;
        if constexpr (std::is_trivially_copyable_v<T>) {
            std::vector<T>::erase(this->begin() + i);
            return true;
        }
        // The elements after i are rebuilt in place rather than shifted: shifting
        // assigns one element onto another, and an element type whose assignment
        // appends (a SafeArray member does) would merge neighbours.
        std::vector<T> rest;
        rest.reserve(this->size() - static_cast<size_t>(i) - 1);
        for (size_t j = static_cast<size_t>(i) + 1; j < this->size(); ++j) rest.emplace_back(std::move((*this)[j]));
        std::vector<T>::erase(this->begin() + i, this->end());
        for (auto&& element : rest) this->emplace_back(std::move(element));
        return true;
    }

    void reverse() { std::reverse(this->begin(), this->end()); }

    // Whether an element equals value.
    template <class U>
    bool contains(const U& value) const {
        return std::find(this->begin(), this->end(), value) != this->end();
    }
};

template <class T>
class SafeArray : public std::vector<T*> {
public:
    SafeArray() = default;
    SafeArray(const SafeArray& other) : std::vector<T*>() { *this = other; }
    SafeArray(SafeArray&& other) noexcept : std::vector<T*>(std::move(other)) {}
    ~SafeArray() {
        for (T* element : *this) delete element;
    }

    // Stores a copy made the way the element types expect: default-construct,
    // then assign.
    void pushBack(const T& value) { this->push_back(copyOf(&value)); }

    // Deletes element i and removes its slot, keeping the order of the others.
    // An index outside the array does nothing.
    void erase(int i) {
        if (i < 0 || static_cast<size_t>(i) >= this->size()) return;
        delete (*this)[i];
        std::vector<T*>::erase(this->begin() + i);
    }

    // Appends deep copies of the other array's elements after the ones already
    // held (every engine use assigns into an empty array). Self-assignment is a no-op.
    SafeArray& operator=(const SafeArray& other) {
        if (&other == this) return *this;
        this->reserve(this->size() + other.size());
        for (const T* element : other) this->push_back(element ? copyOf(element) : nullptr);
        return *this;
    }

private:
    static T* copyOf(const T* source) {
        T* copy = new T();
        *copy = *source;
        return copy;
    }
};

template <class K, class V>
class Map : public std::map<K, V> {
public:
    using std::map<K, V>::map;

    // Every key in ascending key order.
    Array<K> indices() const {
        Array<K> keys;
        keys.reserve(this->size());
        for (const auto& entry : *this) keys.push_back(entry.first);
        return keys;
    }

    // The value under key, or fallback when there is none; unlike [] it
    // inserts nothing.
    V valueOr(const K& key, V fallback) const {
        auto found = this->find(key);
        return found == this->end() ? fallback : found->second;
    }
};

// The index of the first element whose name member equals name, or -1.
template <class List, class Name>
int firstNamed(const List& list, const Name& name) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].name == name) return static_cast<int>(i);
    return -1;
}
