/*
 * Picks which aircraft variant is active in a training level, from the choice stored in
 * PlayerPrefs. Start tries all four courses, and EnablePlane drops the ones that don't match the
 * hub's mission, so at most one course switches anything. The hub must already be in
 * MissionInfo::instance by then, or every aircraft stays as the scene set it.
 */
#include "game/mission/PlaneSetting.h"

#include "engine/core/Describe.h"
#include "engine/core/SingleInstance.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/mission/MissionInfo.h"
#include "game/mission/PrefKeys.h"

namespace game {

void PlaneSetting::Describe(engine::TypeInfo<PlaneSetting>& t) {
    t.Field("t1_Plane", &PlaneSetting::t1_Plane);
    t.Field("t2_Plane", &PlaneSetting::t2_Plane);
    t.Field("t3_Plane", &PlaneSetting::t3_Plane);
    t.Field("t4_Plane", &PlaneSetting::t4_Plane);
    t.Method("t1_EnablePlane", &PlaneSetting::t1_EnablePlane);
    t.Method("t2_EnablePlane", &PlaneSetting::t2_EnablePlane);
    t.Method("t3_EnablePlane", &PlaneSetting::t3_EnablePlane);
    t.Method("t4_EnablePlane", &PlaneSetting::t4_EnablePlane);
}

PlaneSetting* PlaneSetting::Instance() { return engine::SingleInstance<PlaneSetting>::Get(); }

void PlaneSetting::Awake() { engine::SingleInstance<PlaneSetting>::Register(*this); }

void PlaneSetting::OnDestroy() { engine::SingleInstance<PlaneSetting>::Release(*this); }

void PlaneSetting::Start() {
    t1_EnablePlane();
    t2_EnablePlane();
    t3_EnablePlane();
    t4_EnablePlane();
}

void PlaneSetting::t1_EnablePlane() { EnablePlane(1, PrefKeys::t1_Plane, t1_Plane); }
void PlaneSetting::t2_EnablePlane() { EnablePlane(2, PrefKeys::t2_Plane, t2_Plane); }
void PlaneSetting::t3_EnablePlane() { EnablePlane(3, PrefKeys::t3_Plane, t3_Plane); }
void PlaneSetting::t4_EnablePlane() { EnablePlane(4, PrefKeys::t4_Plane, t4_Plane); }

void PlaneSetting::EnablePlane(int course, std::string_view key, std::vector<engine::Ref<engine::GameObject>>& planes) {
    MissionInfo* mission = MissionInfo::instance.get();
    // Relies on the four training kinds being consecutive in the enum: course 3 gives 5 + 3 - 1 =
    // 7, TrainingThree.
    const auto own =
        static_cast<MissionInfo::Mission>(static_cast<int>(MissionInfo::Mission::TrainingOne) + course - 1);
    if (!mission || mission->mission != own) return;
    // All variants go off first, so only the one Fly turns on ends up active.
    for (auto& plane : planes) {
        if (plane) plane->SetActive(false);
    }
    const int chosen = engine::PlayerPrefs::GetInt(key);
    // With three variants, 0 to 2 pass if the slot is filled; -1, 3 or an empty slot fall back to
    // the first, and if that is empty too, none is shown.
    if (chosen < 0 || chosen >= static_cast<int>(planes.size()) || !planes[static_cast<std::size_t>(chosen)]) {
        // A stored choice this level has no aircraft for: fly the free one rather than none.
        engine::Debug::LogWarning("PlaneSetting on '", name(), "': no aircraft ", chosen, " for ", key,
                           "; the first one flies");
        if (!planes.empty() && planes[0]) Fly(*mission, planes, *planes[0]);
        return;
    }
    Fly(*mission, planes, *planes[static_cast<std::size_t>(chosen)]);
}

// The hub's course steps switch the one aircraft it names: that must be the one flown.
void PlaneSetting::Fly(MissionInfo& mission, const std::vector<engine::Ref<engine::GameObject>>& planes,
                       engine::GameObject& plane) {
    plane.SetActive(true);
    // Player is replaced only if it is one of these variants; the null test keeps an empty slot
    // from matching an unset Player.
    for (const auto& variant : planes) {
        if (variant && variant.get() == mission.Player.get()) {
            mission.Player = &plane;
            return;
        }
    }
}

}  // namespace game
