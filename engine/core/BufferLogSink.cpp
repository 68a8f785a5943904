/*
 * Collects log lines in two pairs of parallel lists, one pair kept and one waiting, under a single
 * mutex. Writes from other threads go to the waiting pair, and the owner's next write or read has
 * Merge move them to the end of the kept one. A read from another thread sees just what is already
 * merged.
 */
#include "engine/core/BufferLogSink.h"

namespace engine {

void BufferLogSink::Merge() const {
    // Callers already hold mutex_, which is not recursive, so Merge must not lock it.
    if (std::this_thread::get_id() != owner_ || otherLines_.empty()) return;
    for (std::size_t i = 0; i < otherLines_.size(); ++i) {
        lines_.push_back(std::move(otherLines_[i]));
        levels_.push_back(otherLevels_[i]);
    }
    otherLines_.clear();
    otherLevels_.clear();
}

void BufferLogSink::Write(LogLevel level, std::string_view line) {
    std::lock_guard lock(mutex_);
    if (std::this_thread::get_id() != owner_) {
        otherLines_.emplace_back(line);
        otherLevels_.push_back(level);
        return;
    }
    // Merging first keeps lines that arrived earlier from other threads ahead of this one.
    Merge();
    lines_.emplace_back(line);
    levels_.push_back(level);
}

const std::vector<std::string>& BufferLogSink::Lines() const {
    std::lock_guard lock(mutex_);
    Merge();
    // The reference outlives the lock, so its contents hold steady on the owner's thread alone,
    // until its next write, read or Clear.
    return lines_;
}

const std::vector<LogLevel>& BufferLogSink::Levels() const {
    std::lock_guard lock(mutex_);
    Merge();
    return levels_;
}

std::vector<std::string> BufferLogSink::LinesAtLeast(LogLevel level) const {
    std::lock_guard lock(mutex_);
    Merge();
    std::vector<std::string> found;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (levels_[i] >= level) found.push_back(lines_[i]);
    }
    return found;
}

bool BufferLogSink::Contains(std::string_view text) const { return Count(text) > 0; }

int BufferLogSink::Count(std::string_view text) const {
    std::lock_guard lock(mutex_);
    Merge();
    int n = 0;
    for (const auto& line : lines_) {
        if (line.find(text) != std::string::npos) ++n;
    }
    return n;
}

void BufferLogSink::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
    levels_.clear();
    otherLines_.clear();
    otherLevels_.clear();
}

}  // namespace engine
