/*
 * Looks up, calls and copies through the type descriptions that Describe bodies fill in. AddField
 * and AddMethod build the tables; afterwards fields are found by a linear search on their text and
 * methods by a binary search on their name's id. methods_ owns the MethodInfo objects, while
 * methodsById_ only points at them.
 */
#include "engine/core/TypeInfo.h"

#include <algorithm>
#include <cstdlib>

namespace engine {

bool MethodInfo::Call(void* object, Argument arg) const {
    if (!parameter) {
        call(object, nullptr);
        return true;
    }
    if (arg.type == parameter) {
        call(object, arg.value);
        return true;
    }
    if (parameter == TypeIdOf<float>() && arg.type == TypeIdOf<int>()) {
        // The converted value lives on this stack frame, so the pointer given to call is valid
        // only until it returns. The reverse, a float for an int parameter, is refused.
        const float converted = static_cast<float>(*static_cast<const int*>(arg.value));
        call(object, &converted);
        return true;
    }
    return false;
}

// Types that can't be created are never recycled; reaching these is a fault of the caller.
void* TypeInfoBase::DestroyInPlace(Component*) const { std::abort(); }
Component* TypeInfoBase::ConstructInPlace(void*) const { std::abort(); }
void TypeInfoBase::Deallocate(void*) const { std::abort(); }

const FieldInfo* TypeInfoBase::FindField(std::string_view name) const {
    for (const auto& field : fields_) {
        if (field.name == name) return &field;
    }
    return nullptr;
}

const MethodInfo* TypeInfoBase::FindMethod(Name name) const {
    // Relies on methodsById_ being sorted by id, which AddMethod maintains.
    auto it = std::lower_bound(methodsById_.begin(), methodsById_.end(), name.id(),
                               [](const auto& entry, std::uint32_t id) { return entry.first < id; });
    return it != methodsById_.end() && it->first == name.id() ? it->second : nullptr;
}

const MethodInfo* TypeInfoBase::FindMethod(std::string_view name) const {
    const Name id = Name::Lookup(name);
    // An empty id means the text names no known method, so the table is not searched.
    return id.empty() ? nullptr : FindMethod(id);
}

void TypeInfoBase::CopyFields(const void* source, void* target, CloneContext& context) const {
    for (const auto& field : fields_) {
        // The const_cast is there because access takes a plain void*; copy receives the source as
        // const again.
        field.ops->copy(field.access(const_cast<void*>(source)), field.access(target), context);
    }
}

void TypeInfoBase::AddField(FieldInfo field) {
    for (auto& existing : fields_) {
        if (existing.name == field.name) {
            // Replaced in place, so the field keeps its position in the order of description.
            existing = std::move(field);  // a derived type redescribing a base field wins
            return;
        }
    }
    fields_.push_back(std::move(field));
}

void TypeInfoBase::AddMethod(std::unique_ptr<MethodInfo> method) {
    const MethodInfo* raw = method.get();
    auto it = std::lower_bound(methodsById_.begin(), methodsById_.end(), raw->id.id(),
                               [](const auto& entry, std::uint32_t id) { return entry.first < id; });
    if (it != methodsById_.end() && it->first == raw->id.id()) {
        // A method described again under the same name takes over the lookup, while the earlier
        // one stays owned by methods_. Growing methods_ moves the unique_ptrs, not the objects, so
        // these raw pointers stay valid.
        it->second = raw;
    } else {
        methodsById_.insert(it, {raw->id.id(), raw});
    }
    methods_.push_back(std::move(method));
}

}  // namespace engine
