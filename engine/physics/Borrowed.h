#pragma once

#include <utility>
#include <vector>

namespace engine {

// A list borrowed for the length of a call and given back with its storage; a nested call (a
// callback removing a collider or querying) borrows another.
template <class T>
class Borrowed {
public:
    explicit Borrowed(std::vector<std::vector<T>>& spares) : spares_(spares) {
        if (!spares_.empty()) {
            list_ = std::move(spares_.back());
            spares_.pop_back();
        }
    }
    ~Borrowed() {
        list_.clear();
        spares_.push_back(std::move(list_));
    }
    Borrowed(const Borrowed&) = delete;
    Borrowed& operator=(const Borrowed&) = delete;
    std::vector<T>& operator*() { return list_; }
    std::vector<T>* operator->() { return &list_; }

private:
    std::vector<std::vector<T>>& spares_;
    std::vector<T> list_;
};

}  // namespace engine
