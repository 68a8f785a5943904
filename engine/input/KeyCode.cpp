/*
 * Converts between key codes and names through kKeyCodeNames, which is generated in the enum's
 * order, so a code is also its index.
 */
#include "engine/input/KeyCode.h"

namespace engine {

std::string_view KeyCodeName(KeyCode key) {
    // A negative value wraps to a huge index and also gives "None".
    const auto index = static_cast<std::size_t>(key);
    return index < kKeyCodeCount ? kKeyCodeNames[index].first : "None";
}

KeyCode KeyCodeFromName(std::string_view name) {
    for (const auto& [keyName, value] : kKeyCodeNames) {
        if (name == keyName) return static_cast<KeyCode>(value);
    }
    return KeyCode::None;
}

}  // namespace engine
