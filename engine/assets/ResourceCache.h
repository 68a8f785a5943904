#pragma once

#include <concepts>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/assets/ContentPaths.h"
#include "engine/core/TypeId.h"

namespace engine {

// The file a resource name was found at, handed to its type's loader.
struct ResourceFile {
    std::string_view name;       // as given: "textures/logo.png"
    std::filesystem::path path;  // under content/ or the generated content
    std::string display;         // content/... or generated/..., for messages
};

// What the cache asks of a resource type; each type's own library specialises it:
//   static constexpr const char* kKind;       "Texture", in log lines
//   static constexpr const char* kStandIn;    "drawing magenta instead"
//   static constexpr const char* kFieldType;  what a scene field of the type expects
//   static std::shared_ptr<T> Load(const ResourceFile&);  a broken file: its own log line and StandIn()
//   static std::shared_ptr<T> StandIn();
// and, where some names are no file (the mesh shapes), static std::shared_ptr<T> Builtin(std::string_view),
// nullptr for the other names.
template <class T>
struct ResourceLoader {};

template <class T>
concept Resource = requires(const ResourceFile& file) {
    { ResourceLoader<T>::Load(file) } -> std::same_as<std::shared_ptr<T>>;
    { ResourceLoader<T>::StandIn() } -> std::same_as<std::shared_ptr<T>>;
};

// Every resource of a run by (type, name), read once and shared: a name is the file's path under the
// content folders, extension included ("sounds/gun.wav"). A bad name or a missing file is one log line
// and the type's stand-in, remembered like a good one, so a name never costs a second line or read.
// Safe from any thread: one lock is held for each whole lookup, a load on a miss included, so loaders
// never call back into the cache.
class ResourceCache {
public:
    explicit ResourceCache(ContentPaths paths);
    ~ResourceCache();
    ResourceCache(const ResourceCache&) = delete;
    ResourceCache& operator=(const ResourceCache&) = delete;

    // The run's cache, which Get goes through (the Runtime sets it); nullptr: none.
    static void Use(ResourceCache* cache);
    static ResourceCache& Instance();  // with none: logs an error and aborts
    static bool HasInstance() { return Running() != nullptr; }

    // Loading
    // Through the running cache; with none, one log line per call and the stand-in.
    template <Resource T>
    static std::shared_ptr<T> Get(std::string_view name) {
        if (ResourceCache* cache = Running()) return cache->Load<T>(name);
        NoCache(KindOf<T>(), name);
        return ResourceLoader<T>::StandIn();
    }
    template <Resource T>
    std::shared_ptr<T> Load(std::string_view name) {
        return std::static_pointer_cast<T>(std::const_pointer_cast<void>(Find(TypeIdOf<T>(), KindOf<T>(), name)));
    }

    // Queries
    const ContentPaths& paths() const { return paths_; }
    std::size_t size() const;  // names remembered, stand-ins included
    void Clear();              // forgets every name; resources in use live on with their users

private:
    using Entry = std::shared_ptr<const void>;

    static ResourceCache* Running();  // one read of the cache in use, for a Get on another thread

    struct Kind {
        const char* name;
        const char* standIn;
        Entry (*load)(const ResourceFile&);
        Entry (*standInEntry)();
        Entry (*builtin)(std::string_view);  // nullptr: every name is a file
    };

    template <Resource T>
    static const Kind& KindOf() {
        using L = ResourceLoader<T>;
        static const Kind kind{L::kKind, L::kStandIn, [](const ResourceFile& file) -> Entry { return L::Load(file); },
                               []() -> Entry { return L::StandIn(); }, BuiltinOf<T>()};
        return kind;
    }
    template <Resource T>
    static constexpr Entry (*BuiltinOf())(std::string_view) {
        if constexpr (requires(std::string_view name) { ResourceLoader<T>::Builtin(name); }) {
            return [](std::string_view name) -> Entry { return ResourceLoader<T>::Builtin(name); };
        } else {
            return nullptr;
        }
    }

    Entry Find(TypeId type, const Kind& kind, std::string_view name);
    Entry Make(const Kind& kind, std::string_view name) const;
    static void NoCache(const Kind& kind, std::string_view name);

    ContentPaths paths_;
    mutable std::mutex mutex_;
    std::map<TypeId, std::map<std::string, Entry, std::less<>>> entries_;
};

}  // namespace engine
