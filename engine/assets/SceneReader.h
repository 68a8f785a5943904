#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/ReadContext.h"

namespace engine {

class PrefabLibrary;

// Builds staged objects from a scene's or prefab's objects. References ("@Path") are resolved
// against the file's own roots once all its objects exist. Any fault throws one LoadError naming
// the file, the place, what was expected and what was found.
class SceneReader final : public ReadContext {
public:
    SceneReader(PrefabLibrary& prefabs, std::string file) : prefabs_(prefabs), file_(std::move(file)) {}

    // A scene: {"objects": [...]}.
    std::vector<std::unique_ptr<GameObject>> ReadScene(const nlohmann::json& document);
    // A prefab: one object.
    std::vector<std::unique_ptr<GameObject>> ReadPrefab(const nlohmann::json& document);

    void Defer(PendingReference reference) override { pending_.push_back(std::move(reference)); }
    GameObject* Prefab(std::string_view name) override;
    const std::string& file() const override { return file_; }

private:
    GameObject* ReadObject(const nlohmann::json& json, Transform* parent);
    GameObject* ReadPrefabUse(const nlohmann::json& json, Transform* parent);
    void ReadCommon(const nlohmann::json& json, GameObject& object, bool isPrefabUse);
    void ReadTransform(const nlohmann::json& json, Transform& transform);
    void ReadComponents(const nlohmann::json& json, GameObject& object);
    void ReadChildren(const nlohmann::json& json, GameObject& object);
    void ReadOverrides(const nlohmann::json& json, GameObject& root);
    void ReadFields(const nlohmann::json& json, Component& component, bool allowReserved);
    void ResolveReferences(const std::vector<GameObject*>& roots);

    PrefabLibrary& prefabs_;
    std::string file_;
    std::vector<std::unique_ptr<GameObject>> staged_;
    std::vector<PendingReference> pending_;
};

}  // namespace engine
