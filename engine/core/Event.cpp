/*
 * Delivers an event to the listeners bound to it and checks such bindings beforehand. Invoke and
 * Check share FindReceiver, which turns a listener into a component and a method description;
 * Invoke then calls the method through CallWith, while Check compares the stored argument with the
 * parameter type. SetActive is the one method handled on the object itself, when no component
 * receives it.
 */
#include "engine/core/Event.h"

#include "engine/core/Debug.h"
#include "engine/core/TypeInfo.h"

namespace engine {
namespace {

const char* ArgumentTypeName(const EventArgument& arg) {
    switch (arg.index()) {
        case 0: return "nothing";
        case 1: return "a boolean";
        case 2: return "an integer";
        case 3: return "a number";
        case 4: return "a text";
        default: return "an object";
    }
}

// Calls with the stored argument in the form methods take; false when it does not fit.
bool CallWith(const MethodInfo& method, Component& component, const EventArgument& arg) {
    // The visitor is built for each alternative of the variant, so the choice of argument form
    // follows what the listener holds.
    return std::visit(
        [&](const auto& value) -> bool {
            using V = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<V, std::monostate>) {
                return method.Call(&component, {});
            } else if constexpr (std::is_same_v<V, Ref<GameObject>>) {
                // Methods take a plain object pointer, so the stored reference is resolved only
                // now, at the moment of the call.
                GameObject* object = value.get();
                return method.Call(&component, Argument::Of(object));
            } else {
                return method.Call(&component, Argument::Of(value));
            }
        },
        arg);
}

Component* FindReceiver(const EventListener& listener, const MethodInfo** method) {
    // A named component that is gone ends the search, so another component with the same method
    // does not take over its call.
    if (listener.NamesComponent() && !listener.component) return nullptr;
    if (Component* component = listener.component.get()) {
        *method = component->type().FindMethod(listener.method);
        return *method ? component : nullptr;
    }
    GameObject* object = listener.target.get();
    if (!object) return nullptr;
    // With no component named, the order of components decides: if the second and third both have
    // the method, the second gets the call.
    for (const auto& component : object->components()) {
        if ((*method = component->type().FindMethod(listener.method))) return component.get();
    }
    return nullptr;
}

}  // namespace

void Event::Invoke() const {
    // Index loop: a listener may load a scene or destroy objects; targets are weak references.
    for (std::size_t i = 0; i < listeners_.size(); ++i) {
        const EventListener& listener = listeners_[i];
        GameObject* object = listener.target.get();
        if (!object) continue;
        const MethodInfo* method = nullptr;
        if (Component* receiver = FindReceiver(listener, &method)) {
            if (!CallWith(*method, *receiver, listener.argument)) {
                Debug::LogWarning("Event listener ", listener.method, " on '", object->name(), "' takes ",
                           method->parameterTypeName, ", not ", ArgumentTypeName(listener.argument));
            }
        } else if (!listener.NamesComponent() && listener.method == "SetActive" &&
                   std::holds_alternative<bool>(listener.argument)) {
            // Reached only when no component has a SetActive method of its own; one that does
            // takes the call instead.
            object->SetActive(std::get<bool>(listener.argument));
        }
    }
}

// An empty result means the binding fits; otherwise the text says what was expected and what was
// found.
std::string Event::Check(const EventListener& listener) {
    GameObject* object = listener.target.get();
    if (!object) return "expected a target, found none";
    const MethodInfo* method = nullptr;
    if (!FindReceiver(listener, &method)) {
        if (listener.method == "SetActive" && !listener.component) {
            return std::holds_alternative<bool>(listener.argument) ? ""
                                                                   : "expected a boolean argument for SetActive, found " +
                                                                         std::string(ArgumentTypeName(listener.argument));
        }
        return "expected a method '" + listener.method + "' on '" + object->name() + "', found none";
    }
    const EventArgument& arg = listener.argument;
    const bool fits = [&] {
        // A method without a parameter accepts a listener whatever argument is stored with it.
        if (!method->parameter) return true;
        // The case numbers are positions in EventArgument, here and in ArgumentTypeName, so
        // reordering its alternatives means changing both switches.
        switch (arg.index()) {
            case 1: return method->parameter == TypeIdOf<bool>();
            // A whole number also suits a float parameter, so a file may say 3 where 3.0 is meant;
            // a float is not accepted for an int.
            case 2: return method->parameter == TypeIdOf<int>() || method->parameter == TypeIdOf<float>();
            case 3: return method->parameter == TypeIdOf<float>();
            case 4: return method->parameter == TypeIdOf<std::string>();
            case 5: return method->parameter == TypeIdOf<GameObject*>();
            // Index 0, no stored argument, ends here: a method with a parameter needs one.
            default: return false;
        }
    }();
    if (!fits) {
        return "expected " + method->parameterTypeName + " as the argument of '" + listener.method + "', found " +
               ArgumentTypeName(arg);
    }
    return "";
}

}  // namespace engine
