/*
 * Keeps the table that ties each target name to its reader, built on first use, and searches it by
 * exact name.
 */
#include "fuzz/FuzzTargets.h"

namespace fuzz {

const std::vector<FuzzTarget>& FuzzTargets() {
    static const std::vector<FuzzTarget> targets = {
        {"scene", &RunScene}, {"prefab", &RunPrefab},       {"buildlist", &RunBuildList},
        {"mesh", &RunMesh},   {"heightmap", &RunHeightmap}, {"wav", &RunWav},
        {"image", &RunImage}, {"font", &RunFont},           {"prefs", &RunPrefs},
    };
    return targets;
}

// The result points into the static table, so callers may keep it and must not free it.
const FuzzTarget* FindFuzzTarget(std::string_view name) {
    for (const FuzzTarget& target : FuzzTargets()) {
        if (name == target.name) return &target;
    }
    return nullptr;
}

}  // namespace fuzz
