#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/AsyncOperation.h"
#include "engine/assets/BuildList.h"
#include "engine/assets/ContentPaths.h"
#include "engine/assets/PrefabLibrary.h"
#include "engine/core/EngineSystem.h"

namespace engine {

class Engine;

struct Scene {
    std::string name;
    int buildIndex = -1;
};

// Loads the scenes of the build list: switches at the end of the frame, or prepares a scene in the
// background (reading and parsing its files off the frame) and switches when it is ready.
// A scene that fails to load leaves the running scene running, with one log line saying why.
class SceneManager final : public EngineSystem {
public:
    SceneManager(Engine& engine, ContentPaths paths);  // throws LoadError when the build list is broken
    ~SceneManager() override;
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    static SceneManager& Instance();
    static bool HasInstance() { return instance_ != nullptr; }

    // For the game
    static void LoadScene(std::string_view name);
    static void LoadScene(int buildIndex);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    static Scene GetActiveScene();

    // Builds and switches at once, for start-up and tests; false (and the message in lastError) on failure.
    bool LoadNow(std::string_view name);

    const BuildList& buildList() const { return buildList_; }
    PrefabLibrary& prefabs() { return prefabs_; }
    const ContentPaths& paths() const { return paths_; }
    const std::string& lastError() const { return lastError_; }
    bool HasPendingLoad() const { return pending_.has_value() || !background_.empty(); }

    void OnEndOfFrame() override;

private:
    struct Background {
        std::string name;
        int buildIndex;
        std::shared_ptr<AsyncOperation> operation;
        std::thread worker;
        std::mutex mutex;
        bool ready = false;
        std::string error;
        nlohmann::json scene;
        std::vector<std::pair<std::string, nlohmann::json>> prefabs;
    };
    struct Request {
        std::string name;
        int buildIndex;
    };

    std::optional<Request> Resolve(std::string_view name);
    std::optional<Request> Resolve(int buildIndex);
    void Queue(std::optional<Request> request);
    std::shared_ptr<AsyncOperation> StartBackground(std::optional<Request> request);
    static void ReadInBackground(Background& job, ContentPaths paths);
    bool Build(const Request& request, const nlohmann::json* document);
    void Fail(const std::string& message);

    static inline SceneManager* instance_ = nullptr;
    Engine& engine_;
    ContentPaths paths_;
    BuildList buildList_;
    PrefabLibrary prefabs_;
    std::optional<Request> pending_;
    std::vector<std::unique_ptr<Background>> background_;
    std::string lastError_;
};

}  // namespace engine
