#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// An interned method or message name: compared and looked up as a small integer.
// Keep hot-path names in statics: static const Name kApplyDamage("ApplyDamage").
class Name {
public:
    Name() = default;
    explicit Name(std::string_view text);

    std::uint32_t id() const { return id_; }
    const std::string& str() const;
    bool empty() const { return id_ == 0; }
    friend bool operator==(Name a, Name b) { return a.id_ == b.id_; }
    friend bool operator<(Name a, Name b) { return a.id_ < b.id_; }

    // The name if it was ever interned, else the empty Name; never grows the table.
    static Name Lookup(std::string_view text);

private:
    std::uint32_t id_ = 0;
};

}  // namespace engine
