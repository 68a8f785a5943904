/*
 * Copies marker widgets from a template and hands out inactive ones, making another copy when none
 * is free. Fill must come before Take, since it sets the template and parent that Add uses.
 */
#include "engine/ui/IndicatorPool.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {

void IndicatorPool::Fill(const GameObject* templateObject, Transform* parent, int count) {
    template_ = templateObject;
    parent_ = parent;
    markers_.reserve(static_cast<std::size_t>(std::max(count, 1)) * 2);
    for (int i = 0; i < count; ++i) {
        if (!Add()) break;
    }
}

IndicatorWidget* IndicatorPool::Add() {
    if (!template_) return nullptr;
    GameObject* copy = Object::Instantiate(template_, parent_);
    auto* widget = copy->GetComponent<IndicatorWidget>();
    if (!widget) {
        Debug::Log("OffScreenIndicator: the marker template '", template_->name(), "' has no marker component");
        Object::Destroy(copy);
        // Forgetting the template makes later calls to Add return at once, so a bad template is
        // copied and logged once per Fill.
        template_ = nullptr;
        return nullptr;
    }
    widget->Activate(false);
    markers_.emplace_back(widget);
    return widget;
}

IndicatorWidget* IndicatorPool::Take() {
    for (const Ref<IndicatorWidget>& marker : markers_) {
        IndicatorWidget* widget = marker.get();
        // A marker destroyed elsewhere reads as null and is passed over.
        if (widget && !widget->Active()) return widget;
    }
    return Add();
}

}  // namespace engine
