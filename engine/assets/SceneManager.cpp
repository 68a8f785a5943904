/*
 * Turns scene requests into world switches. A request is first resolved against the build list;
 * LoadScene then parks it in pending_, while LoadSceneAsync starts a worker that reads the scene
 * and its prefabs into a Background job. OnEndOfFrame takes up both kinds, builds the objects
 * through SceneReader and hands them to the engine; LoadNow does the same without waiting. A job's
 * results cross threads under its mutex, with ready as the signal.
 */
#include "engine/assets/SceneManager.h"

#include <cstdlib>
#include <set>

#include "engine/assets/JsonFile.h"
#include "engine/assets/SceneReader.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/LoadError.h"
#include "engine/core/SystemInstance.h"

namespace engine {
namespace {

// Prefab names a document uses: "prefab": "name" keys and "prefab:name" values.
void CollectPrefabNames(const nlohmann::json& json, std::set<std::string>& out) {
    if (json.is_object()) {
        for (auto it = json.begin(); it != json.end(); ++it) {
            // A value can count in two ways: the key "prefab" takes its string whole, and the
            // recursion below also tests that string for the prefix. "prefab:gun" loses its first
            // 7 characters and gives "gun".
            if (it.key() == "prefab" && it->is_string()) out.insert(it->get<std::string>());
            CollectPrefabNames(*it, out);
        }
    } else if (json.is_array()) {
        for (const auto& item : json) CollectPrefabNames(item, out);
    } else if (json.is_string()) {
        const std::string& text = json.get_ref<const std::string&>();
        if (text.rfind("prefab:", 0) == 0) out.insert(text.substr(7));
    }
}

}  // namespace

// BuildList::Load runs before the body, so a broken list throws while instance_ is still null and
// nothing is registered.
SceneManager::SceneManager(Engine& engine, ContentPaths paths)
    : engine_(engine), paths_(paths), buildList_(BuildList::Load(paths)), prefabs_(paths) {
    if (instance_) {
        Debug::LogError("A second SceneManager was created while one is running");
        std::abort();
    }
    instance_ = this;
    engine_.AddSystem(this);
}

SceneManager::~SceneManager() {
    // Workers hold a reference to their job, and destroying a joinable std::thread ends the
    // program, so they are joined before background_ goes away. This can wait for file reads.
    for (auto& job : background_) {
        if (job->worker.joinable()) job->worker.join();
    }
    engine_.RemoveSystem(this);
    instance_ = nullptr;
}

SceneManager& SceneManager::Instance() { return RunningInstance(instance_, "No SceneManager is running"); }

void SceneManager::Fail(const std::string& message) {
    lastError_ = message;
    Debug::LogError(message);
}

std::optional<SceneManager::Request> SceneManager::Resolve(std::string_view name) {
    const auto index = buildList_.IndexOf(name);
    if (!index) {
        Fail("Scene '" + std::string(name) + "' couldn't be loaded because it is not in the build list (" +
             paths_.Display(paths_.BuildList()) + ")");
        return std::nullopt;
    }
    // The name is copied because the caller's view may be gone when the request is built.
    return Request{std::string(name), *index};
}

std::optional<SceneManager::Request> SceneManager::Resolve(int buildIndex) {
    const std::string* name = buildList_.NameAt(buildIndex);
    if (!name) {
        Fail("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded: the build list (" +
             paths_.Display(paths_.BuildList()) + ") has " + std::to_string(buildList_.scenes().size()) + " scenes");
        return std::nullopt;
    }
    return Request{*name, buildIndex};
}

// The latest resolved request wins: LoadScene("A") then LoadScene("B") in one frame loads only B,
// while an unresolved name leaves A queued.
void SceneManager::Queue(std::optional<Request> request) {
    if (request) pending_ = std::move(request);
}

void SceneManager::LoadScene(std::string_view name) { Instance().Queue(Instance().Resolve(name)); }
void SceneManager::LoadScene(int buildIndex) { Instance().Queue(Instance().Resolve(buildIndex)); }

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    return Instance().StartBackground(Instance().Resolve(name));
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    return Instance().StartBackground(Instance().Resolve(buildIndex));
}

Scene SceneManager::GetActiveScene() {
    const World& world = Instance().engine_.world();
    return {world.sceneName(), world.sceneBuildIndex()};
}

std::shared_ptr<AsyncOperation> SceneManager::StartBackground(std::optional<Request> request) {
    auto operation = std::make_shared<AsyncOperation>();
    if (!request) {
        // The argument says whether the load failed, so the caller gets an operation that is
        // already over, not a null pointer.
        operation->Finish(true);
        return operation;
    }
    auto job = std::make_unique<Background>();
    job->name = request->name;
    job->buildIndex = request->buildIndex;
    job->operation = operation;
    // The job lives on the heap, so ref stays valid when the pointer moves into background_ and
    // when that vector grows or shrinks.
    Background& ref = *job;
    job->worker = std::thread(&SceneManager::ReadInBackground, std::ref(ref), paths_);
    background_.push_back(std::move(job));
    return operation;
}

// Off the main thread: reads and parses files only; objects are built on the main thread.
void SceneManager::ReadInBackground(Background& job, ContentPaths paths) {
    nlohmann::json scene;
    std::vector<std::pair<std::string, nlohmann::json>> prefabs;
    std::string error;
    try {
        const auto file = paths.Scene(job.name);
        scene = JsonFile::Read(file, paths.Display(file));
        job.operation->SetProgress(0.3f);
        std::set<std::string> seen;
        std::set<std::string> toRead;
        CollectPrefabNames(scene, toRead);
        // Follows prefabs used by prefabs until no new name turns up. If a uses b and b uses a,
        // seen ends the loop after one read of each.
        while (!toRead.empty()) {
            const std::string name = *toRead.begin();
            toRead.erase(toRead.begin());
            if (!seen.insert(name).second || !ContentPaths::IsSafeName(name)) continue;
            const auto prefabFile = paths.Prefab(name);
            nlohmann::json document = JsonFile::Read(prefabFile, paths.Display(prefabFile));
            std::set<std::string> inner;
            CollectPrefabNames(document, inner);
            for (const auto& n : inner) {
                if (!seen.count(n)) toRead.insert(n);
            }
            prefabs.emplace_back(name, std::move(document));
        }
        job.operation->SetProgress(0.9f);
    } catch (const std::exception& e) {
        // An exception leaving a thread's function ends the program, so its text travels back in
        // the job instead.
        error = e.what();
    }
    std::lock_guard lock(job.mutex);
    job.scene = std::move(scene);
    job.prefabs = std::move(prefabs);
    job.error = std::move(error);
    job.ready = true;
}

// Stages the whole scene before SwitchScene, so a LoadError on the way never reaches the running
// world. A null document means the file is read here.
bool SceneManager::Build(const Request& request, const nlohmann::json* document) {
    std::vector<std::unique_ptr<GameObject>> staged;
    try {
        const auto file = paths_.Scene(request.name);
        const std::string display = paths_.Display(file);
        nlohmann::json read;
        if (!document) {
            read = JsonFile::Read(file, display);
            document = &read;
        }
        SceneReader reader(prefabs_, display);
        staged = reader.ReadScene(*document);
    } catch (const LoadError& e) {
        Fail(std::string("Scene '") + request.name + "' couldn't be loaded: " + e.what());
        return false;
    }
    engine_.SwitchScene(request.name, request.buildIndex, std::move(staged));
    lastError_.clear();
    return true;
}

bool SceneManager::LoadNow(std::string_view name) {
    const auto request = Resolve(name);
    return request && Build(*request, nullptr);
}

void SceneManager::OnEndOfFrame() {
    if (pending_) {
        // The request is taken out before building, so a LoadScene call made during Build is kept
        // for the next frame.
        const Request request = std::move(*pending_);
        pending_.reset();
        Build(request, nullptr);
    }
    for (std::size_t i = 0; i < background_.size(); ++i) {
        Background& job = *background_[i];
        {
            std::lock_guard lock(job.mutex);
            if (!job.ready) continue;
        }
        // Once ready is set the worker has only its lock to release, so this wait is short, and
        // the job's fields can then be read without the lock.
        job.worker.join();
        bool ok = false;
        if (!job.error.empty()) {
            Fail(std::string("Scene '") + job.name + "' couldn't be loaded: " + job.error);
        } else {
            for (auto& [name, doc] : job.prefabs) prefabs_.AddParsed(name, std::move(doc));
            ok = Build({job.name, job.buildIndex}, &job.scene);
        }
        job.operation->Finish(!ok);
        background_.erase(background_.begin() + static_cast<std::ptrdiff_t>(i));
        // After the erase the next job sits at i. With i = 0 the unsigned value wraps, and the
        // loop's ++i brings it back to 0.
        --i;
    }
}

}  // namespace engine
