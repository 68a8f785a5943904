#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Which addresses the game hands to the desktop, and the command that does it.
class AddressOpener {
public:
    // "" when url may be opened: http:// or https://, a host, no spaces or control characters.
    // Otherwise why not.
    static std::string Refusal(std::string_view url);
    // The platform's handler with the address as its one argument: {"xdg-open", url}.
    static std::vector<std::string> Command(std::string_view url);

    static constexpr std::size_t kMaxLength = 2048;
};

}  // namespace engine
