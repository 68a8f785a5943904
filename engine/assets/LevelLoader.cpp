/*
 * Forwards scene loads to SceneManager's static functions and keeps no state of its own; Describe
 * registers each method under a text name.
 */
#include "engine/assets/LevelLoader.h"

#include "engine/assets/SceneManager.h"
#include "engine/core/Describe.h"

namespace engine {

void LevelLoader::Describe(TypeInfo<LevelLoader>& t) {
    // The strings are separate from the C++ names, so renaming a method doesn't change them.
    t.Method("LoadScene", &LevelLoader::LoadScene);
    t.Method("LoadSceneIndex", &LevelLoader::LoadSceneIndex);
    t.Method("LoadSceneInBackground", &LevelLoader::LoadSceneInBackground);
}

void LevelLoader::LoadScene(const std::string& name) { SceneManager::LoadScene(name); }

void LevelLoader::LoadSceneIndex(int buildIndex) { SceneManager::LoadScene(buildIndex); }

void LevelLoader::LoadSceneInBackground(const std::string& name) { SceneManager::LoadSceneAsync(name); }

}  // namespace engine
