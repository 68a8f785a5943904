/*
 * Maps names to type descriptions in one process-wide table that holds pointers to them without
 * owning them.
 */
#include "engine/core/TypeRegistry.h"

#include <algorithm>

namespace engine {

TypeRegistry& TypeRegistry::Instance() {
    static TypeRegistry registry;
    return registry;
}

// A later type under the same name replaces the earlier one.
void TypeRegistry::Add(TypeInfoBase& info) { byName_[info.name()] = &info; }

const TypeInfoBase* TypeRegistry::Find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it != byName_.end() ? it->second : nullptr;
}

std::vector<std::string> TypeRegistry::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, info] : byName_) names.push_back(name);
    // The hash map has no dependable order; sorting gives callers a stable list.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace engine
