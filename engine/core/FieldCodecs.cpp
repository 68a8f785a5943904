/*
 * Reads an event's listeners from JSON and copies them when objects are cloned. Read checks each
 * entry and fills in method and argument at once, but the target may not exist yet, so it is left
 * as a pending reference whose callback binds the listener and runs Event::Check. Copy points the
 * references of each listener at their counterparts through the clone context.
 */
#include "engine/core/Describe.h"

namespace engine {

void FieldCodec<Event>::Read(const Json& v, Event& out, ReadContext& c) {
    if (!v.is_array()) c.Fail(TypeName, v);
    out.RemoveAllListeners();
    out.listeners().resize(v.size());  // sized first: deferred references keep element addresses
    for (std::size_t i = 0; i < v.size(); ++i) {
        // Adds the entry's position, such as "[0]", to the place that errors report.
        PlaceScope place(c, "[" + std::to_string(i) + "]");
        const Json& entry = v[i];
        if (!entry.is_object()) c.Fail("a listener {\"target\": \"@Path[:Type]\", \"method\": \"Name\"}", entry);
        EventListener& listener = out.listeners()[i];
        for (auto it = entry.begin(); it != entry.end(); ++it) {
            const std::string& key = it.key();
            // Keys that begin with "//" pass, so an entry can carry notes; any other unknown key
            // is an error, which catches misspelt fields.
            if (key != "target" && key != "method" && key != "arg" && key.rfind("//", 0) != 0) {
                PlaceScope field(c, key);
                c.Fail("expected a listener field (target, method, arg), found unknown field '" + key + "'");
            }
        }
        if (!entry.contains("method") || !entry["method"].is_string()) {
            PlaceScope field(c, "method");
            c.Fail("the method's name", entry.value("method", Json()));
        }
        listener.method = entry["method"].get<std::string>();
        if (entry.contains("arg")) {
            PlaceScope field(c, "arg");
            const Json& arg = entry["arg"];
            if (arg.is_boolean()) {
                // Integers are tested before numbers in general, because is_number is true for
                // both: 3 is stored as an int and 3.0 as a float.
                listener.argument = arg.get<bool>();
            } else if (arg.is_number_integer()) {
                int value = 0;
                FieldCodec<int>::Read(arg, value, c);
                listener.argument = value;
            } else if (arg.is_number()) {
                float value = 0;
                FieldCodec<float>::Read(arg, value, c);
                listener.argument = value;
            } else if (arg.is_string() && arg.get<std::string>().rfind("@", 0) == 0) {
                // The variant must hold a reference before std::get can hand out its address for
                // ReadReference to fill. A text starting with "@" therefore always means an
                // object, never plain text.
                listener.argument = Ref<GameObject>();
                detail::ReadReference(arg, std::get<Ref<GameObject>>(listener.argument), c);
            } else if (arg.is_string()) {
                listener.argument = arg.get<std::string>();
            } else {
                c.Fail("a boolean, number, text or \"@Path\" argument", arg);
            }
        }
        // This scope lasts to the end of the loop body, so the place saved in the pending
        // reference names the target field.
        PlaceScope field(c, "target");
        if (!entry.contains("target")) c.Fail("a target \"@Path\" or \"@Path:Type\"", Json());
        const Json& target = entry["target"];
        if (!target.is_string() || target.get<std::string>().rfind("@", 0) != 0) {
            c.Fail("a target \"@Path\" or \"@Path:Type\"", target);
        }
        const std::string text = target.get<std::string>();
        PendingReference pending;
        const std::size_t colon = text.find(':');
        // "@Menu:Play" has its colon at 5, so the path is the 4 characters "Menu" and the type is
        // "Play". "@Panel" has no colon: the path is "Panel" and componentType stays as it was.
        pending.path = text.substr(1, colon == std::string::npos ? std::string::npos : colon - 1);
        if (colon != std::string::npos) pending.componentType = text.substr(colon + 1);
        pending.place = c.Place();
        // The callback keeps this address, so the listener list must not grow, shrink or move
        // until the references are resolved.
        EventListener* bound = &listener;
        // The method is checked once the target exists, so an argument reference must already be
        // resolved: those were deferred first and resolve first.
        pending.assign = [bound](GameObject* object, Component* component) -> std::string {
            bound->target = object;
            bound->component = component;
            return Event::Check(*bound);
        };
        c.Defer(std::move(pending));
    }
}

void FieldCodec<Event>::Copy(const Event& from, Event& to, CloneContext& context) {
    to.RemoveAllListeners();
    for (const EventListener& listener : from.listeners()) {
        EventListener copy = listener;
        copy.target = context.Remap(listener.target);
        copy.component = context.Remap(listener.component);
        // get_if gives null for the other kinds of argument, which the copy above has already
        // carried over unchanged.
        if (auto* object = std::get_if<Ref<GameObject>>(&copy.argument)) *object = context.Remap(*object);
        to.AddListener(std::move(copy));
    }
}

}  // namespace engine
