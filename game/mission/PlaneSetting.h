#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Core.h"

namespace game {

class MissionInfo;

// Shows the aircraft the player picked for this training course and hides its other variants; when
// the hub's Player names one of them, it names the one shown from then on.
class PlaneSetting final : public engine::Behaviour {
public:
    static void Describe(engine::TypeInfo<PlaneSetting>& t);
    static PlaneSetting* Instance();

    // Each course's three variants: the free one, then the two earned ones
    std::vector<engine::Ref<engine::GameObject>> t1_Plane;
    std::vector<engine::Ref<engine::GameObject>> t2_Plane;
    std::vector<engine::Ref<engine::GameObject>> t3_Plane;
    std::vector<engine::Ref<engine::GameObject>> t4_Plane;

    // Callbacks
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void t1_EnablePlane();
    void t2_EnablePlane();
    void t3_EnablePlane();
    void t4_EnablePlane();

private:
    static void Fly(MissionInfo& mission, const std::vector<engine::Ref<engine::GameObject>>& planes,
                    engine::GameObject& plane);
    void EnablePlane(int course, std::string_view key, std::vector<engine::Ref<engine::GameObject>>& planes);
};

}  // namespace game
