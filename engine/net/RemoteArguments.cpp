/*
 * Carries typed arguments as text with a tag in front. Add fills a shared table of codecs, Encode
 * looks one up by the argument's type, and Decode finds it again by the tag. Text without a
 * leading marker passes through as an ordinary string argument.
 */
#include "engine/net/RemoteArguments.h"

#include <vector>

#include "engine/core/Debug.h"

namespace engine {

namespace {

struct Codec {
    TypeId type = nullptr;
    std::string tag;
    std::function<std::string(Argument)> encode;
    std::function<bool(std::string_view, const std::function<void(Argument)>&)> decode;
};

// Filled while the types are registered, before any session runs; read only afterwards.
std::vector<Codec>& Codecs() {
    // Built on first use, so Add also works from static initialisers elsewhere.
    static std::vector<Codec> codecs;
    return codecs;
}

}  // namespace

void RemoteArguments::Add(TypeId type, std::string tag, Encoder encode, Decoder decode) {
    for (Codec& c : Codecs()) {
        // A match on either type or tag replaces that entry in place.
        if (c.type == type || c.tag == tag) {
            c = {type, std::move(tag), std::move(encode), std::move(decode)};
            return;
        }
    }
    Codecs().push_back({type, std::move(tag), std::move(encode), std::move(decode)});
}

bool RemoteArguments::Encode(Argument argument, std::string& out) {
    for (const Codec& c : Codecs()) {
        // With no codec for the type, out keeps its old content and the result is false.
        if (c.type != argument.type) continue;
        out.clear();
        out += kMarker;
        out += c.tag;
        out += kMarker;
        out += c.encode(argument);
        return true;
    }
    return false;
}

void RemoteArguments::Decode(const std::string& text, const std::function<void(Argument)>& call) {
    if (text.empty() || text.front() != kMarker) {
        call(Argument::Of(text));
        return;
    }
    const std::size_t end = text.find(kMarker, 1);
    const std::string_view tag =
        end == std::string::npos ? std::string_view{} : std::string_view(text).substr(1, end - 1);
    for (const Codec& c : Codecs()) {
        if (c.tag != tag) continue;
        // The decoder passes the value to call itself.
        if (!c.decode(std::string_view(text).substr(end + 1), call))
            Debug::LogWarning("Network: a ", c.tag, " argument that does not read was dropped");
        return;
    }
    Debug::LogWarning("Network: an argument of no known type was dropped");
}

}  // namespace engine
