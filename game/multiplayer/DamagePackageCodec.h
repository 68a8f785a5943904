#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "game/combat/DamagePackage.h"

namespace game {

// "RPC_ApplyDamage" carries a DamagePackage: its damage and its Owner as the owner's view id ("25 1003"),
// 0 for an owner with no network view. On the receiving peer the id names that peer's copy of the owner,
// so a kill is known there by the killer's own aircraft.
class DamagePackageCodec {
public:
    DamagePackageCodec() = delete;

    static constexpr const char* kTag = "DamagePackage";

    static std::string Encode(const DamagePackage& package);
    static std::optional<DamagePackage> Decode(std::string_view payload);
    static void Register();  // with the networking's remote arguments
};

}  // namespace game
