/*
 * Interns text in one shared table, so that equal strings get equal small ids. The constructor
 * adds text it has not seen, Lookup only searches, and str() turns an id back into its text. Each
 * takes the table's mutex, and entries are never removed, so an id keeps its meaning.
 */
#include "engine/core/Name.h"

#include <deque>
#include <mutex>
#include <unordered_map>

namespace engine {
namespace {

// The transparent hash and equality let find take a string_view without building a std::string.
struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct NameTable {
    std::mutex mutex;
    std::deque<std::string> names{std::string()};  // id 0 is the empty name; deque keeps str() references valid
    std::unordered_map<std::string, std::uint32_t, StringHash, std::equal_to<>> ids;
};

NameTable& Table() {
    static NameTable table;
    return table;
}

}  // namespace

Name::Name(std::string_view text) {
    if (text.empty()) return;
    NameTable& table = Table();
    std::lock_guard lock(table.mutex);
    auto it = table.ids.find(text);
    if (it != table.ids.end()) {
        id_ = it->second;
        return;
    }
    // The size before the append is the new text's index: the first name interned gets 1.
    id_ = static_cast<std::uint32_t>(table.names.size());
    table.names.emplace_back(text);
    table.ids.emplace(std::string(text), id_);
}

Name Name::Lookup(std::string_view text) {
    NameTable& table = Table();
    std::lock_guard lock(table.mutex);
    Name name;
    auto it = table.ids.find(text);
    if (it != table.ids.end()) name.id_ = it->second;
    return name;
}

const std::string& Name::str() const {
    NameTable& table = Table();
    std::lock_guard lock(table.mutex);
    return table.names[id_];
}

}  // namespace engine
