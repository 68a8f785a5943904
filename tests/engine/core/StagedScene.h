#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace core_tests {

// A scene built in code: objects staged in scene order (parents before children), then handed to
// the engine in one switch, as a scene load does.
class StagedScene {
public:
    engine::GameObject* Add(std::string name, engine::GameObject* parent = nullptr) {
        objects_.push_back(engine::GameObject::CreateStaged(std::move(name)));
        engine::GameObject* object = objects_.back().get();
        if (parent) object->transform()->SetParent(parent->transform(), false);
        return object;
    }

    void Load(engine::Engine& engine, std::string name = "Staged") {
        engine.SwitchScene(std::move(name), -1, std::move(objects_));
        objects_.clear();
    }

private:
    std::vector<std::unique_ptr<engine::GameObject>> objects_;
};

}  // namespace core_tests
