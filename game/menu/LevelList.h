#pragma once

#include <string>
#include <vector>

#include "engine/core/Core.h"

namespace game {

// The plain menu of build position 0 until the real menu exists: a title and one button per scene of
// the build list (itself and the debrief excepted), each loading its scene.
class LevelList final : public engine::Behaviour {
public:
    static void Describe(engine::TypeInfo<LevelList>& t);

    std::string Title = "CONTRAIL";
    std::vector<std::string> Hidden{"Debrief"};  // build entries that are not levels

    void Start() override;

    void Open(std::string scene);

    const std::vector<std::string>& levels() const { return levels_; }

private:
    std::vector<std::string> levels_;
};

}  // namespace game
