/*
 * Writes a damage package as two decimal integers with one space between them, and reads it back
 * strictly. The owner crosses the network as a view id, because a pointer means nothing on another
 * peer.
 */
#include "game/multiplayer/DamagePackageCodec.h"

#include <charconv>

#include "engine/net/NetworkSession.h"
#include "engine/net/NetworkView.h"
#include "engine/net/RemoteArguments.h"

namespace game {

namespace {

// Reads an integer from the front of text and cuts it off: "25 1003" gives 25 and leaves " 1003".
// Without a number there, or with one too large for int, it returns false and leaves both
// arguments unchanged.
bool ReadInt(std::string_view& text, int& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{}) return false;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return true;
}

}  // namespace

std::string DamagePackageCodec::Encode(const DamagePackage& package) {
    const engine::GameObject* owner = package.Owner.get();
    const engine::NetworkView* view = owner ? owner->GetComponent<engine::NetworkView>() : nullptr;
    return std::to_string(package.Damage) + " " + std::to_string(view ? view->viewID : 0);
}

std::optional<DamagePackage> DamagePackageCodec::Decode(std::string_view payload) {
    DamagePackage package;
    int viewID = 0;
    // from_chars skips no blanks, so exactly one space must separate the numbers.
    if (!ReadInt(payload, package.Damage) || payload.empty() || payload.front() != ' ') return std::nullopt;
    payload.remove_prefix(1);
    // Trailing characters and negative ids void the whole payload.
    if (!ReadInt(payload, viewID) || !payload.empty() || viewID < 0) return std::nullopt;
    // An id that finds no view here still yields the damage, with Owner left unset.
    if (viewID > 0) {
        using engine::NetworkSession;
        if (engine::NetworkView* view =
                NetworkSession::HasInstance() ? NetworkSession::Instance().FindView(viewID) : nullptr)
            package.Owner = view->gameObject();
    }
    return package;
}

void DamagePackageCodec::Register() {
    engine::RemoteArguments::Register<DamagePackage>(kTag, &DamagePackageCodec::Encode, &DamagePackageCodec::Decode);
}

}  // namespace game
