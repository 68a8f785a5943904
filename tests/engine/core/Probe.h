#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"

namespace core_tests {

// Every probe's calls in order, as "Object.Callback" (or "Object/Id.Callback" when the probe has an Id).
std::vector<std::string>& Trace();

// The entries of the trace that contain text, or that do not, in order.
std::vector<std::string> TraceWith(std::string_view text);
std::vector<std::string> TraceWithout(std::string_view text);

// A described value type, as messages carry them.
struct Hit {
    static void Describe(engine::TypeInfo<Hit>& t);
    int Damage = 0;
    std::string From;
};

// Records its lifecycle callbacks into the trace, counts its per-frame callbacks (and traces them
// when TraceFrames is set), and offers named methods of every argument kind.
class Probe : public engine::Behaviour {
public:
    static void Describe(engine::TypeInfo<Probe>& t);

    // Callbacks
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void LateUpdate() override;
    void OnGUI() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Named methods
    void Ping();
    void Pong();
    void TakeInt(int value);
    void TakeFloat(float value);
    void TakeText(const std::string& value);
    void TakeFlag(bool value);
    void TakeObject(engine::GameObject* value);
    void TakeHit(const Hit& hit);
    void Fire() { Fired.Invoke(); }
    engine::Routine Blink();  // traces "Blink", then "Blinked" a frame later

    std::string Label() const;

    // Described
    std::string Id;
    bool TraceFrames = false;
    int Count = 0;
    std::string Text;
    engine::Ref<engine::GameObject> Target;
    engine::Ref<Probe> Partner;
    engine::Event Fired;

    // Counters, not described
    int FixedUpdates = 0;
    int Updates = 0;
    int LateUpdates = 0;
    int Guis = 0;
    std::vector<std::int64_t> PingFrames;

private:
    void Record(std::string_view callback);
};

}  // namespace core_tests
