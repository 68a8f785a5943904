#pragma once

#include <string>

#include "engine/core/Behaviour.h"

namespace engine {

// Scene loads for buttons and events to call by name.
class LevelLoader final : public Behaviour {
public:
    static void Describe(TypeInfo<LevelLoader>& t);

    void LoadScene(const std::string& name);
    void LoadSceneIndex(int buildIndex);
    void LoadSceneInBackground(const std::string& name);
};

}  // namespace engine
