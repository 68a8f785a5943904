#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/TypeInfo.h"

namespace engine {

// Component and value types by the names scene files use. Filled once at start, read from then on
// (also by the background loader, which only reads).
class TypeRegistry {
public:
    static TypeRegistry& Instance();

    template <class T>
    TypeInfo<T>& Register(std::string name) {
        TypeInfo<T>& info = TypeInfo<T>::Get();
        info.SetName(name);
        Add(info);
        return info;
    }

    const TypeInfoBase* Find(std::string_view name) const;
    std::vector<std::string> Names() const;

private:
    void Add(TypeInfoBase& info);
    std::unordered_map<std::string, TypeInfoBase*> byName_;
};

}  // namespace engine
