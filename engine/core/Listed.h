#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine {

// A component kind that keeps the list of its enabled members, so the systems that walk them every
// frame need not search the scene: the member joins in OnEnable (List) and leaves in OnDisable
// (Unlist). The list keeps the order in which members were made, which for a loaded scene is scene
// order, so "the first enabled one" does not change when another is switched off and on again.
//   class Light final : public Behaviour, public Listed<Light> { ... };
template <class T>
class Listed {
public:
    static const std::vector<T*>& Enabled() { return Members().items; }
    bool listed() const { return listed_; }

protected:
    Listed() : rank_(NextRank()) {}
    Listed(const Listed&) : rank_(NextRank()) {}  // a copy is a new member, made now, unlisted
    Listed& operator=(const Listed&) { return *this; }
    ~Listed() = default;

    void List() {
        if (listed_) return;
        Roster& members = Members();
        const auto at = std::upper_bound(members.ranks.begin(), members.ranks.end(), rank_) - members.ranks.begin();
        members.ranks.insert(members.ranks.begin() + at, rank_);
        members.items.insert(members.items.begin() + at, static_cast<T*>(this));
        listed_ = true;
    }
    void Unlist() {
        if (!listed_) return;
        Roster& members = Members();
        const auto at = std::lower_bound(members.ranks.begin(), members.ranks.end(), rank_) - members.ranks.begin();
        members.ranks.erase(members.ranks.begin() + at);
        members.items.erase(members.items.begin() + at);
        listed_ = false;
    }

private:
    // Ranks rise with each member made; the lists stay sorted by them.
    struct Roster {
        std::vector<T*> items;
        std::vector<std::uint64_t> ranks;
    };
    static Roster& Members() {
        static Roster roster;
        return roster;
    }
    static std::uint64_t NextRank() {
        static std::uint64_t next = 0;
        return ++next;
    }

    std::uint64_t rank_;
    bool listed_ = false;
};

}  // namespace engine
