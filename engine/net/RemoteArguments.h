#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Argument.h"

namespace engine {

// Value types that travel as remote-call arguments beyond the wire's own kinds (none, bool, int,
// float, text, vector). A registered type goes as a text: the marker byte 0x1e, its tag, the marker
// again, then its payload. Texts without the marker arrive as they were sent.
class RemoteArguments {
public:
    RemoteArguments() = delete;

    static constexpr char kMarker = '\x1e';

    template <class T>
    static void Register(std::string tag, std::function<std::string(const T&)> encode,
                         std::function<std::optional<T>(std::string_view)> decode);

    // Writes a registered value's text into out; false for a type with no codec.
    static bool Encode(Argument argument, std::string& out);
    // Calls with the value a text carries (the text itself when it carries none); a tag nobody
    // registered or a payload that does not read is one log line and no call.
    static void Decode(const std::string& text, const std::function<void(Argument)>& call);

private:
    using Encoder = std::function<std::string(Argument)>;
    using Decoder = std::function<bool(std::string_view, const std::function<void(Argument)>&)>;
    static void Add(TypeId type, std::string tag, Encoder encode, Decoder decode);
};

template <class T>
void RemoteArguments::Register(std::string tag, std::function<std::string(const T&)> encode,
                               std::function<std::optional<T>(std::string_view)> decode) {
    Add(
        TypeIdOf<T>(), std::move(tag), [encode](Argument a) { return encode(*a.As<T>()); },
        [decode](std::string_view payload, const std::function<void(Argument)>& call) {
            std::optional<T> value = decode(payload);
            if (!value) return false;
            call(Argument::Of(*value));
            return true;
        });
}

}  // namespace engine
