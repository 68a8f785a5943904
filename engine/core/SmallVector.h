/*
 * Keeps data_ pointing either at the inline buffer, with capacity N, or at one heap block; OnHeap
 * compares addresses to tell which. Elements are built with placement new and destroyed by hand,
 * so only the first size_ slots hold live objects. Copy construction goes through Append, copy
 * assignment through Assign and moves through TakeFrom, while Grow allocates and ReleaseHeap
 * returns to the inline buffer. Growing invalidates pointers and iterators into the vector.
 */
#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace engine {

// A vector whose first N elements live inside it: a component field with a short default list
// (tags to hunt) is built and copied without touching the heap, so a recycled copy of a prefab
// allocates nothing. Past N it grows on the heap as std::vector does. Copies assign element by
// element, so strings already there keep their storage.
template <class T, std::size_t N>
class SmallVector {
public:
    using value_type = T;
    using size_type = std::size_t;
    using reference = T&;
    using const_reference = const T&;
    using iterator = T*;
    using const_iterator = const T*;

    // Construction
    SmallVector() = default;
    SmallVector(std::initializer_list<T> items) { Append(items.begin(), items.end()); }
    explicit SmallVector(const std::vector<T>& items) { Append(items.data(), items.data() + items.size()); }
    SmallVector(const SmallVector& other) { Append(other.begin(), other.end()); }
    SmallVector(SmallVector&& other) noexcept { TakeFrom(other); }
    ~SmallVector() {
        clear();
        ReleaseHeap();
    }

    SmallVector& operator=(const SmallVector& other) {
        if (this != &other) Assign(other.begin(), other.end());
        return *this;
    }
    SmallVector& operator=(SmallVector&& other) noexcept {
        if (this != &other) {
            // TakeFrom expects an empty vector on its inline buffer, so the old elements and block
            // go first.
            clear();
            ReleaseHeap();
            TakeFrom(other);
        }
        return *this;
    }
    SmallVector& operator=(std::initializer_list<T> items) {
        Assign(items.begin(), items.end());
        return *this;
    }
    SmallVector& operator=(const std::vector<T>& items) {
        Assign(items.data(), items.data() + items.size());
        return *this;
    }

    // Queries
    size_type size() const { return size_; }
    bool empty() const { return size_ == 0; }
    size_type capacity() const { return capacity_; }
    T* data() { return data_; }
    const T* data() const { return data_; }
    iterator begin() { return data_; }
    iterator end() { return data_ + size_; }
    const_iterator begin() const { return data_; }
    const_iterator end() const { return data_ + size_; }
    T& operator[](size_type i) { return data_[i]; }
    const T& operator[](size_type i) const { return data_[i]; }
    T& front() { return data_[0]; }
    const T& front() const { return data_[0]; }
    T& back() { return data_[size_ - 1]; }
    const T& back() const { return data_[size_ - 1]; }

    // Operations
    void reserve(size_type wanted) {
        if (wanted > capacity_) Grow(wanted);
    }
    void push_back(const T& value) { emplace_back(value); }
    void push_back(T&& value) { emplace_back(std::move(value)); }
    template <class... A>
    T& emplace_back(A&&... args) {
        if (size_ == capacity_) {
            T made(std::forward<A>(args)...);  // args may live in this vector
            // Doubles: with N = 4 the capacity goes 4, 8, 16. Grow destroys the old elements,
            // hence the value made before it.
            Grow(capacity_ * 2);
            return *::new (data_ + size_++) T(std::move(made));
        }
        return *::new (data_ + size_++) T(std::forward<A>(args)...);
    }
    // Must not be called when empty: size_ is unsigned and would wrap.
    void pop_back() { std::destroy_at(data_ + --size_); }
    void resize(size_type count) {
        if (count < size_) {
            std::destroy(data_ + count, data_ + size_);
            size_ = count;
            return;
        }
        // Growth is to the exact count once that passes 2N: with N = 4 and nothing on the heap,
        // resize(5) gives capacity 8 and resize(20) gives 20. New elements are value-initialised,
        // so numbers start at zero.
        reserve(count);
        while (size_ < count) ::new (data_ + size_++) T();
    }
    void clear() {
        std::destroy(data_, data_ + size_);
        size_ = 0;
    }

    friend bool operator==(const SmallVector& a, const SmallVector& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }
    friend bool operator==(const SmallVector& a, const std::vector<T>& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    T* Inline() { return std::launder(reinterpret_cast<T*>(inline_)); }
    bool OnHeap() const { return data_ != reinterpret_cast<const T*>(inline_); }

    void Grow(size_type wanted) {
        const size_type capacity = std::max(wanted, N * 2);
        T* fresh = static_cast<T*>(::operator new(capacity * sizeof(T), std::align_val_t(alignof(T))));
        std::uninitialized_move(data_, data_ + size_, fresh);
        std::destroy(data_, data_ + size_);
        // ReleaseHeap resets data_ and capacity_ to the inline buffer, so both are set after it.
        // It comes after the move because the old block still held the elements.
        ReleaseHeap();
        data_ = fresh;
        capacity_ = capacity;
    }

    // Frees memory only: the elements must already be destroyed or moved out, and size_ is left to
    // the caller. The alignment passed must match the one Grow allocated with.
    void ReleaseHeap() {
        if (OnHeap()) ::operator delete(data_, std::align_val_t(alignof(T)));
        data_ = Inline();
        capacity_ = N;
    }

    // The range must lie outside this vector, as reserve may free the old block.
    void Append(const T* first, const T* last) {
        reserve(size_ + static_cast<size_type>(last - first));
        for (; first != last; ++first) ::new (data_ + size_++) T(*first);
    }

    // Reuses live elements by assignment, then builds or destroys the rest. With 3 elements and
    // capacity 8, a range of 5 assigns 3 and builds 2; a range of 1 assigns 1 and destroys 2.
    void Assign(const T* first, const T* last) {
        const auto count = static_cast<size_type>(last - first);
        if (count > capacity_) {
            // Emptied first so Grow has nothing to move.
            clear();
            Grow(count);
        }
        const size_type common = std::min(count, size_);
        std::copy(first, first + common, data_);
        if (count < size_) {
            std::destroy(data_ + count, data_ + size_);
            size_ = count;
        } else {
            for (const T* from = first + common; from != last; ++from) ::new (data_ + size_++) T(*from);
        }
    }

    // A heap block changes hands without touching its elements; inline elements have to be moved
    // one by one. Either way other ends up empty on its inline buffer.
    void TakeFrom(SmallVector& other) {
        if (other.OnHeap()) {
            data_ = other.data_;
            size_ = other.size_;
            capacity_ = other.capacity_;
            other.data_ = other.Inline();
            other.size_ = 0;
            other.capacity_ = N;
            return;
        }
        std::uninitialized_move(other.data_, other.data_ + other.size_, data_);
        size_ = other.size_;
        other.clear();
    }

    alignas(T) unsigned char inline_[N * sizeof(T)];
    T* data_ = Inline();
    size_type size_ = 0;
    size_type capacity_ = N;
};

}  // namespace engine
