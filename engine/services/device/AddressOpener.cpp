/*
 * Checks an address by its text alone, without looking up the host, and builds the command to open
 * it. Command checks nothing itself, so Refusal must have returned "" first.
 */
#include "engine/services/device/AddressOpener.h"

#include <cctype>

namespace engine {
namespace {

// Only text is lowered, so prefix must be lower case already.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

}  // namespace

std::string AddressOpener::Refusal(std::string_view url) {
    if (url.empty()) return "the address is empty";
    if (url.size() > kMaxLength) return "the address is longer than " + std::to_string(kMaxLength) + " characters";
    for (char ch : url) {
        const auto c = static_cast<unsigned char>(ch);
        // Bytes above 0x7f pass, so UTF-8 addresses are accepted.
        if (c <= 0x20 || c == 0x7f) return "the address contains spaces or control characters";
    }
    std::size_t rest = 0;
    if (StartsWithNoCase(url, "https://")) {
        rest = 8;
    } else if (StartsWithNoCase(url, "http://")) {
        rest = 7;
    } else {
        return "only http and https addresses are opened";
    }
    if (rest == url.size() || url[rest] == '/' || url[rest] == '?' || url[rest] == '#')
        return "the address has no host";
    return "";
}

std::vector<std::string> AddressOpener::Command(std::string_view url) { return {"xdg-open", std::string(url)}; }

}  // namespace engine
