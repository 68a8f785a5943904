#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/IndicatorWidget.h"

namespace engine {

class GameObject;
class Transform;

// Marker widgets of one kind, copied from a template under a parent. A free marker is one whose
// Active is false; when every marker is in use the pool copies one more.
class IndicatorPool {
public:
    void Fill(const GameObject* templateObject, Transform* parent, int count);
    IndicatorWidget* Take();  // a free marker, not yet activated; nullptr without a usable template
    int size() const { return static_cast<int>(markers_.size()); }

private:
    IndicatorWidget* Add();

    const GameObject* template_ = nullptr;
    Transform* parent_ = nullptr;
    std::vector<Ref<IndicatorWidget>> markers_;
};

}  // namespace engine
