#pragma once

#include <string>
#include <variant>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {

struct MethodInfo;

// The optional argument a scene file stores with a listener.
using EventArgument = std::variant<std::monostate, bool, int, float, std::string, Ref<GameObject>>;

// One bound listener: a method of an object's component (or of the object itself: SetActive).
struct EventListener {
    Ref<GameObject> target;
    Ref<Component> component;  // the named component (once gone, the listener is silent), or none: the first with the method
    std::string method;
    EventArgument argument;

    bool NamesComponent() const { return component.handle().generation != 0; }
};

// An event whose listeners a scene file binds, such as a button's click.
//   "OnClick": [{"target": "@Menu:Menu", "method": "PlayButton"},
//               {"target": "@Panel", "method": "SetActive", "arg": false}]
class Event {
public:
    void Invoke() const;  // listeners in order; a destroyed target is skipped
    void AddListener(EventListener listener) { listeners_.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners_.clear(); }
    const std::vector<EventListener>& listeners() const { return listeners_; }
    std::vector<EventListener>& listeners() { return listeners_; }

    // Checks that the listener's method exists on its target and takes its argument: "" if so.
    static std::string Check(const EventListener& listener);

private:
    std::vector<EventListener> listeners_;
};

}  // namespace engine
