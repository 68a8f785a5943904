#pragma once

#include <cstddef>
#include <deque>
#include <vector>

namespace engine {

// A list borrowed for the length of a call from a stack of kept lists of its type: a query that runs
// every frame fills it without allocating once warm, and calls that nest (a blast's message that leads
// to another blast) each get their own. Main thread only, as the game's code is.
template <class T>
class Scratch {
public:
    Scratch() {
        if (depth_ == lists_.size()) lists_.emplace_back();
        list_ = &lists_[depth_++];
        list_->clear();
    }
    ~Scratch() {
        list_->clear();
        --depth_;
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    std::vector<T>& operator*() { return *list_; }
    std::vector<T>* operator->() { return list_; }

private:
    static inline std::deque<std::vector<T>> lists_;  // a deque: lists stay put while it grows
    static inline std::size_t depth_ = 0;
    std::vector<T>* list_;
};

}  // namespace engine
