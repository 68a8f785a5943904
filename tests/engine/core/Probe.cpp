/*
 * Records what is called on a probe as lines of text in one process-wide list, which tests then
 * read or filter. The callbacks and named methods defined here go through Record, which puts the
 * probe's label in front of the call; the per-frame callbacks count first and reach Record only
 * when TraceFrames is set. Describe registers fields and methods under string names.
 */
#include "tests/engine/core/Probe.h"

#include <sstream>

#include "engine/core/Describe.h"
#include "engine/core/Time.h"

namespace core_tests {

// Built on the first call and kept until the program ends. Nothing here empties it, so a test
// clears it before the part it checks, or it also sees older entries.
std::vector<std::string>& Trace() {
    static std::vector<std::string> trace;
    return trace;
}

// Matches text anywhere in an entry, so "Update" also finds "P.FixedUpdate" and "P.LateUpdate".
// The result is a copy and stays as it is when the trace is cleared.
std::vector<std::string> TraceWith(std::string_view text) {
    std::vector<std::string> out;
    for (const std::string& entry : Trace()) {
        if (entry.find(text) != std::string::npos) out.push_back(entry);
    }
    return out;
}

std::vector<std::string> TraceWithout(std::string_view text) {
    std::vector<std::string> out;
    for (const std::string& entry : Trace()) {
        if (entry.find(text) == std::string::npos) out.push_back(entry);
    }
    return out;
}

void Hit::Describe(engine::TypeInfo<Hit>& t) {
    t.Field("Damage", &Hit::Damage);
    t.Field("From", &Hit::From);
}

void Probe::Describe(engine::TypeInfo<Probe>& t) {
    t.Field("Id", &Probe::Id)
        .Field("TraceFrames", &Probe::TraceFrames)
        .Field("Count", &Probe::Count)
        .Field("Text", &Probe::Text)
        .Field("Target", &Probe::Target)
        .Field("Partner", &Probe::Partner)
        .Field("Fired", &Probe::Fired);
    // StartRoutine("Blink") finds its method by the name given here, so renaming an entry breaks
    // callers that pass the string.
    t.Method("Ping", &Probe::Ping)
        .Method("Pong", &Probe::Pong)
        .Method("Blink", &Probe::Blink)
        .Method("TakeInt", &Probe::TakeInt)
        .Method("TakeFloat", &Probe::TakeFloat)
        .Method("TakeText", &Probe::TakeText)
        .Method("TakeFlag", &Probe::TakeFlag)
        .Method("TakeObject", &Probe::TakeObject)
        .Method("TakeHit", &Probe::TakeHit)
        .Method("Fire", &Probe::Fire);
}

std::string Probe::Label() const { return Id.empty() ? name() : name() + "/" + Id; }

void Probe::Record(std::string_view callback) { Trace().push_back(Label() + "." + std::string(callback)); }

void Probe::Awake() { Record("Awake"); }
void Probe::OnEnable() { Record("OnEnable"); }
void Probe::Start() { Record("Start"); }
void Probe::OnDisable() { Record("OnDisable"); }
void Probe::OnDestroy() { Record("OnDestroy"); }

void Probe::FixedUpdate() {
    ++FixedUpdates;
    if (TraceFrames) Record("FixedUpdate");
}

void Probe::Update() {
    ++Updates;
    if (TraceFrames) Record("Update");
}

void Probe::LateUpdate() {
    ++LateUpdates;
    if (TraceFrames) Record("LateUpdate");
}

void Probe::OnGUI() {
    ++Guis;
    if (TraceFrames) Record("OnGUI");
}

void Probe::Ping() {
    PingFrames.push_back(engine::Time::frameCount());
    Record("Ping");
}

void Probe::Pong() { Record("Pong"); }

engine::Routine Probe::Blink() {
    Record("Blink");
    co_await engine::NextFrame();
    Record("Blinked");
}

void Probe::TakeInt(int value) { Record("TakeInt(" + std::to_string(value) + ")"); }

// A stream writes 1.5 as "1.5", where std::to_string would give "1.500000".
void Probe::TakeFloat(float value) {
    std::ostringstream text;
    text << value;
    Record("TakeFloat(" + text.str() + ")");
}

void Probe::TakeText(const std::string& value) { Record("TakeText(" + value + ")"); }

void Probe::TakeFlag(bool value) { Record(value ? "TakeFlag(true)" : "TakeFlag(false)"); }

// A null object is a valid argument and is traced as "TakeObject(null)".
void Probe::TakeObject(engine::GameObject* value) { Record("TakeObject(" + (value ? value->name() : "null") + ")"); }

void Probe::TakeHit(const Hit& hit) { Record("TakeHit(" + std::to_string(hit.Damage) + " from " + hit.From + ")"); }

}  // namespace core_tests
