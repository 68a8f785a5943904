#include "engine/ui/IndicatorTarget.h"

#include <algorithm>

namespace engine {

int IndicatorTarget::Subscribe(Listener listener) {
    subscribers_.push_back({nextId_, std::move(listener)});
    return nextId_++;
}

void IndicatorTarget::Unsubscribe(int id) {
    std::erase_if(subscribers_, [id](const Subscriber& s) { return s.id == id; });
}

void IndicatorTarget::Announce(IndicatorTarget& target, bool active) {
    // By index: a listener may subscribe or leave while it is told.
    for (std::size_t i = 0; i < subscribers_.size(); ++i) {
        const Listener listener = subscribers_[i].listener;
        listener(target, active);
    }
}

}  // namespace engine
