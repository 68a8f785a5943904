/*
 * Turns a parsed scene or prefab document into a flat list of staged objects. ReadScene and
 * ReadPrefab go through ReadObject, which creates an object or clones a prefab, fills it in and
 * calls itself for the children, so staged_ gathers the whole tree. Field values are read by
 * codecs that get this reader as their context; references they pass to Defer wait in pending_
 * until ResolveReferences runs at the end. A fault leaves by exception, with the open PlaceScopes
 * telling where it was. The result is moved out of staged_, so a reader serves one document.
 */
#include "engine/assets/SceneReader.h"

#include <initializer_list>

#include "engine/assets/PrefabLibrary.h"
#include "engine/core/Describe.h"
#include "engine/core/LoadError.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// JSON has no comments, so keys starting with "//" stand in for them. Searching back from position
// 0 tests the start only: "//note" matches, "a//b" doesn't.
bool IsComment(const std::string& key) { return key.rfind("//", 0) == 0; }

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// Text added after an index in error places, hence the leading space: objects[2] "Gun", or
// objects[2] (prefab "tank") when there is no name. It runs before the entry is checked, so it
// must accept a value of the wrong type and return nothing for it.
std::string ObjectLabel(const Json& json) {
    if (json.is_object()) {
        if (auto it = json.find("name"); it != json.end() && it->is_string()) return " " + Quoted(it->get<std::string>());
        if (auto it = json.find("prefab"); it != json.end() && it->is_string()) {
            return " (prefab " + Quoted(it->get<std::string>()) + ")";
        }
    }
    return "";
}

}  // namespace

GameObject* SceneReader::Prefab(std::string_view name) {
    try {
        return prefabs_.Get(name);
    } catch (const LoadError& e) {
        // Wraps the prefab's own error in one that names the place of use in this file. Fail
        // throws, which is why no return follows.
        Fail(std::string("prefab '") + std::string(name) + "' could not be loaded: " + e.what());
    }
}

std::vector<std::unique_ptr<GameObject>> SceneReader::ReadScene(const Json& document) {
    if (!document.is_object()) Fail("an object {\"objects\": [...]}", document);
    for (auto it = document.begin(); it != document.end(); ++it) {
        // Unknown keys are refused, so a misspelled "object" is reported by its name instead of as
        // a missing array.
        if (it.key() != "objects" && !IsComment(it.key())) {
            PlaceScope place(*this, it.key());
            Fail("expected only \"objects\" at the top, found unknown key '" + it.key() + "'");
        }
    }
    const auto objects = document.find("objects");
    if (objects == document.end()) Fail("expected an \"objects\" array at the top, found none");
    if (!objects->is_array()) {
        PlaceScope place(*this, "objects");
        Fail("an array of objects", *objects);
    }
    // Roots are listed apart because staged_ also holds the children, and the first part of a
    // reference path may match only a root. The pointers don't own the objects; staged_ does.
    std::vector<GameObject*> roots;
    for (std::size_t i = 0; i < objects->size(); ++i) {
        PlaceScope place(*this, "objects[" + std::to_string(i) + "]" + ObjectLabel((*objects)[i]));
        roots.push_back(ReadObject((*objects)[i], nullptr));
    }
    // Waits until the loop is done, so the first object can refer to the last one.
    ResolveReferences(roots);
    return std::move(staged_);
}

// The single root is the only start for reference paths, so "@" paths inside a prefab begin with
// that root's name. The document may itself be a use of another prefab, since ReadObject decides
// that.
std::vector<std::unique_ptr<GameObject>> SceneReader::ReadPrefab(const Json& document) {
    GameObject* root = ReadObject(document, nullptr);
    ResolveReferences({root});
    return std::move(staged_);
}

GameObject* SceneReader::ReadObject(const Json& json, Transform* parent) {
    if (!json.is_object()) Fail("an object", json);
    // The key alone decides, whatever its value; ReadPrefabUse reports a value that isn't a
    // string. "overrides" without "prefab" therefore ends up as an unknown key below.
    if (json.contains("prefab")) return ReadPrefabUse(json, parent);
    // Keys are checked before the object is created, so a misspelled key stops the load instead of
    // being dropped without a word.
    for (auto it = json.begin(); it != json.end(); ++it) {
        static const std::initializer_list<const char*> keys = {"name",      "tag",        "layer",   "active",
                                                                 "transform", "components", "children"};
        bool known = IsComment(it.key());
        for (const char* key : keys) known = known || it.key() == key;
        if (!known) {
            PlaceScope place(*this, it.key());
            Fail("expected an object key (name, tag, layer, active, transform, components, children, prefab), found unknown "
                 "key '" + it.key() + "'");
        }
    }
    std::string name = "GameObject";
    if (auto it = json.find("name"); it != json.end()) {
        PlaceScope place(*this, "name");
        FieldCodec<std::string>::Read(*it, name, *this);
    }
    staged_.push_back(GameObject::CreateStaged(std::move(name)));
    // Reading the children appends to staged_ and may move its unique_ptrs, so the code keeps the
    // object's address, not a reference into the vector.
    GameObject* object = staged_.back().get();
    if (parent) object->transform()->SetParent(parent, false);
    ReadCommon(json, *object, false);
    ReadComponents(json, *object);
    ReadChildren(json, *object);
    return object;
}

GameObject* SceneReader::ReadPrefabUse(const Json& json, Transform* parent) {
    for (auto it = json.begin(); it != json.end(); ++it) {
        static const std::initializer_list<const char*> keys = {"prefab",     "name",     "tag",      "layer", "active",
                                                                 "transform", "components", "children", "overrides"};
        bool known = IsComment(it.key());
        for (const char* key : keys) known = known || it.key() == key;
        if (!known) {
            PlaceScope place(*this, it.key());
            Fail("expected a prefab use key (prefab, name, tag, layer, active, transform, components, children, overrides), "
                 "found unknown key '" + it.key() + "'");
        }
    }
    // Indexing a const JSON object needs the key to exist; ReadObject has checked that with
    // contains.
    const Json& prefabName = json["prefab"];
    GameObject* prefab = nullptr;
    {
        PlaceScope place(*this, "prefab");
        if (!prefabName.is_string()) Fail("a prefab name", prefabName);
        prefab = Prefab(prefabName.get<std::string>());
    }
    // The changes that follow go to a clone, so the library's prefab keeps its values for other
    // uses.
    GameObject* root = World::CloneToStage(*prefab, staged_);
    if (parent) root->transform()->SetParent(parent, false);
    // ReadCommon doesn't handle the name, because ReadObject already needs it at creation. Without
    // this key the clone's name is left as it is.
    if (auto it = json.find("name"); it != json.end()) {
        PlaceScope place(*this, "name");
        std::string name;
        FieldCodec<std::string>::Read(*it, name, *this);
        root->SetName(std::move(name));
    }
    ReadCommon(json, *root, true);
    ReadComponents(json, *root);
    ReadChildren(json, *root);
    // Overrides come last so that they can also reach components and children added by this same
    // use.
    if (auto it = json.find("overrides"); it != json.end()) {
        PlaceScope place(*this, "overrides");
        ReadOverrides(*it, *root);
    }
    return root;
}

// A missing key leaves the object untouched, so a prefab use changes just what it states.
void SceneReader::ReadCommon(const Json& json, GameObject& object, bool isPrefabUse) {
    (void)isPrefabUse;
    if (auto it = json.find("tag"); it != json.end()) {
        PlaceScope place(*this, "tag");
        std::string tag;
        FieldCodec<std::string>::Read(*it, tag, *this);
        object.SetTag(std::move(tag));
    }
    if (auto it = json.find("layer"); it != json.end()) {
        PlaceScope place(*this, "layer");
        int layer = 0;
        FieldCodec<int>::Read(*it, layer, *this);
        object.SetLayer(layer);
    }
    if (auto it = json.find("active"); it != json.end()) {
        PlaceScope place(*this, "active");
        bool active = true;
        FieldCodec<bool>::Read(*it, active, *this);
        object.SetActive(active);
    }
    if (auto it = json.find("transform"); it != json.end()) {
        PlaceScope place(*this, "transform");
        ReadTransform(*it, *object.transform());
    }
}

void SceneReader::ReadTransform(const Json& json, Transform& transform) {
    if (!json.is_object()) Fail("an object {\"position\", \"rotation\", \"scale\"}", json);
    // Each part is set on its own: a prefab use that gives only "position" keeps the clone's
    // rotation and scale.
    for (auto it = json.begin(); it != json.end(); ++it) {
        const std::string& key = it.key();
        if (IsComment(key)) continue;
        PlaceScope place(*this, key);
        if (key == "position") {
            Vector3 v;
            FieldCodec<Vector3>::Read(it.value(), v, *this);
            transform.SetLocalPosition(v);
        } else if (key == "rotation") {
            Quaternion q;
            FieldCodec<Quaternion>::Read(it.value(), q, *this);
            transform.SetLocalRotation(q);
        } else if (key == "scale") {
            Vector3 v;
            FieldCodec<Vector3>::Read(it.value(), v, *this);
            transform.SetLocalScale(v);
        } else {
            Fail("expected position, rotation or scale, found unknown key '" + key + "'");
        }
    }
}

void SceneReader::ReadComponents(const Json& json, GameObject& object) {
    auto it = json.find("components");
    if (it == json.end()) return;
    PlaceScope place(*this, "components");
    if (!it->is_array()) Fail("an array of components", *it);
    for (std::size_t i = 0; i < it->size(); ++i) {
        const Json& entry = (*it)[i];
        std::string label;
        // The type goes into the place label before the entry is validated, so these tests must
        // not assume an object or a string.
        if (entry.is_object() && entry.contains("type") && entry["type"].is_string()) {
            label = " " + entry["type"].get<std::string>();
        }
        PlaceScope item(*this, "[" + std::to_string(i) + "]" + label);
        if (!entry.is_object()) Fail("a component {\"type\": \"Name\", fields...}", entry);
        const auto type = entry.find("type");
        if (type == entry.end() || !type->is_string()) {
            PlaceScope field(*this, "type");
            // With no "type" key there is nothing to dereference, so a null value is reported as
            // what was found.
            Fail("a component type name", type == entry.end() ? Json() : *type);
        }
        const TypeInfoBase* info = TypeRegistry::Instance().Find(type->get<std::string>());
        if (!info || !info->IsComponent()) {
            PlaceScope field(*this, "type");
            Fail("a component type", *type);
        }
        // An object has its Transform from the start, and its values come from the "transform"
        // key.
        if (type->get<std::string>() == "Transform") {
            PlaceScope field(*this, "type");
            Fail("a component other than Transform (use \"transform\")", *type);
        }
        Component* component = object.AddComponent(*info);
        if (!component) {
            PlaceScope field(*this, "type");
            Fail("a component type that can be created", *type);
        }
        ReadFields(entry, *component, true);
    }
}

// Sets fields by name through the component's type info. With allowReserved, "type" is skipped and
// "enabled" drives the behaviour's switch; without it both are looked up as ordinary fields. Keys
// come in sorted order, as nlohmann::json stores them, not in file order.
void SceneReader::ReadFields(const Json& json, Component& component, bool allowReserved) {
    const TypeInfoBase& info = component.type();
    for (auto it = json.begin(); it != json.end(); ++it) {
        const std::string& key = it.key();
        if (IsComment(key) || (allowReserved && key == "type")) continue;
        PlaceScope place(*this, key);
        if (allowReserved && key == "enabled") {
            bool enabled = true;
            FieldCodec<bool>::Read(it.value(), enabled, *this);
            // A component that isn't a Behaviour has no such switch; the value must still be a
            // bool.
            if (auto* behaviour = Behaviour::Of(component)) behaviour->SetEnabled(enabled);
            continue;
        }
        const FieldInfo* field = info.FindField(key);
        if (!field) Fail("expected a field of " + info.name() + ", found unknown field '" + key + "'");
        // The field's type is known only to its FieldInfo: access gives the member's address in
        // this component, and read parses into it. Passing the reader lets the codec fail with a
        // place, defer a reference or fetch a prefab.
        field->ops->read(it.value(), field->access(&component), *this);
    }
}

void SceneReader::ReadChildren(const Json& json, GameObject& object) {
    auto it = json.find("children");
    if (it == json.end()) return;
    PlaceScope place(*this, "children");
    if (!it->is_array()) Fail("an array of objects", *it);
    for (std::size_t i = 0; i < it->size(); ++i) {
        PlaceScope item(*this, "[" + std::to_string(i) + "]" + ObjectLabel((*it)[i]));
        // The returned pointer isn't needed: staged_ owns the child, and references reach it
        // through its parent's transform.
        ReadObject((*it)[i], object.transform());
    }
}

// {"FlightSystem.Speed": 60, "Gun/Barrel:WeaponLauncher.FireRate": 0.1}
void SceneReader::ReadOverrides(const Json& json, GameObject& root) {
    if (!json.is_object()) Fail("an object {\"[Path:]Type.Field\": value}", json);
    for (auto it = json.begin(); it != json.end(); ++it) {
        const std::string& key = it.key();
        if (IsComment(key)) continue;
        PlaceScope place(*this, Quoted(key));
        // For "Gun/Barrel:WeaponLauncher.FireRate" the colon is at 10, so path is "Gun/Barrel"; in
        // the rest the dot is at 14, giving type "WeaponLauncher" and field "FireRate". Without a
        // colon the path is empty and the root is meant.
        const std::size_t colon = key.find(':');
        const std::string path = colon == std::string::npos ? "" : key.substr(0, colon);
        const std::string typeAndField = colon == std::string::npos ? key : key.substr(colon + 1);
        const std::size_t dot = typeAndField.find('.');
        // Both sides of the dot must have text: "Speed", ".Speed" and "Gun." are refused.
        if (dot == std::string::npos || dot == 0 || dot + 1 == typeAndField.size()) {
            Fail("expected an override key \"[Path:]Type.Field\", found '" + key + "'");
        }
        const std::string typeName = typeAndField.substr(0, dot);
        const std::string fieldName = typeAndField.substr(dot + 1);
        GameObject* object = &root;
        if (!path.empty()) {
            Transform* found = root.transform()->Find(path);
            if (!found) Fail("expected a child '" + path + "' in the prefab, found none");
            object = found->gameObject();
        }
        Component* target = nullptr;
        // Takes the first component whose type name matches exactly, so naming a base type finds
        // nothing.
        for (const auto& component : object->components()) {
            if (component->type().name() == typeName) {
                target = component.get();
                break;
            }
        }
        if (!target) Fail("expected a component " + typeName + " on '" + object->name() + "', found none");
        // Wrapping the value as a one-field object lets ReadFields do the lookup and the errors.
        // Reserved keys are on for "enabled" only, so an override of "type" isn't skipped in
        // silence.
        Json wrapped = Json::object();
        wrapped[fieldName] = it.value();
        ReadFields(wrapped, *target, fieldName == "enabled");
    }
}

// Needs the finished tree. For path "Player/Gun" with type "Weapon", the slash is at 6: "Player"
// is matched against the roots, "Gun" is looked up below it, and the component is then sought on
// that object. Without a slash the root itself is the target.
void SceneReader::ResolveReferences(const std::vector<GameObject*>& roots) {
    for (PendingReference& pending : pending_) {
        const std::string shown = "\"@" + pending.path + (pending.componentType.empty() ? "" : ":" + pending.componentType) + "\"";
        // The scopes that were open at the reference have closed by now, so errors use the place
        // saved with it. The lambda always throws, and the code after each call relies on that.
        auto fail = [&](const std::string& message) -> void {
            throw LoadError(file_ + ": " + pending.place + ": " + message);
        };
        const std::size_t slash = pending.path.find('/');
        const std::string first = pending.path.substr(0, slash);
        GameObject* object = nullptr;
        // With two roots of the same name, the first in file order is taken.
        for (GameObject* root : roots) {
            if (root->name() == first) {
                object = root;
                break;
            }
        }
        if (object && slash != std::string::npos) {
            Transform* found = object->transform()->Find(pending.path.substr(slash + 1));
            object = found ? found->gameObject() : nullptr;
        }
        if (!object) fail("expected an object at " + shown + ", found none");
        Component* component = nullptr;
        if (!pending.componentType.empty()) {
            const TypeInfoBase* info = TypeRegistry::Instance().Find(pending.componentType);
            // Checked apart from the search below, so a misspelled type and a component the object
            // lacks give different messages.
            if (!info || !info->IsComponent()) {
                fail("expected a component type in " + shown + ", found unknown type '" + pending.componentType + "'");
            }
            if (pending.componentType == "Transform") {
                component = object->transform();
            } else {
                for (const auto& c : object->components()) {
                    if (info->Is(*c)) {
                        component = c.get();
                        break;
                    }
                }
            }
            if (!component) fail("expected a " + pending.componentType + " on " + shown + ", found none");
        }
        // The component is null when the reference names no type. assign stores the target and
        // returns an error text, empty on success.
        const std::string error = pending.assign(object, component);
        if (!error.empty()) fail(shown + ": " + error);
    }
    pending_.clear();
}

}  // namespace engine
