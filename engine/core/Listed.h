#pragma once

#include <vector>

namespace engine {

// A component kind that keeps the list of its enabled members, so the systems that walk them every
// frame need not search the scene: the member joins in OnEnable (List) and leaves in OnDisable
// (Unlist). Joining and leaving cost O(1): the last member takes the leaver's place.
//   class Light final : public Behaviour, public Listed<Light> { ... };
template <class T>
class Listed {
public:
    static const std::vector<T*>& Enabled() { return Members().items; }
    bool listed() const { return slot_ >= 0; }

protected:
    Listed() = default;
    Listed(const Listed&) {}  // a copy starts unlisted
    Listed& operator=(const Listed&) { return *this; }
    ~Listed() = default;

    void List() {
        if (slot_ >= 0) return;
        Roster& members = Members();
        slot_ = static_cast<int>(members.items.size());
        members.items.push_back(static_cast<T*>(this));
        members.owners.push_back(this);
    }
    void Unlist() {
        if (slot_ < 0) return;
        Roster& members = Members();
        const auto at = static_cast<std::size_t>(slot_);
        members.items[at] = members.items.back();
        members.owners[at] = members.owners.back();
        members.owners[at]->slot_ = slot_;
        members.items.pop_back();
        members.owners.pop_back();
        slot_ = -1;
    }

private:
    struct Roster {
        std::vector<T*> items;
        std::vector<Listed*> owners;
    };
    static Roster& Members() {
        static Roster roster;
        return roster;
    }

    int slot_ = -1;
};

}  // namespace engine
