/*
 * Builds prefab templates on demand and owns them for as long as the library lives. Get returns a
 * finished template at once; otherwise it takes the document from parsed_ or from the file, has
 * SceneReader build it and stores the result. Building one prefab can require another, and
 * building_ records that chain.
 */
#include "engine/assets/PrefabLibrary.h"

#include <algorithm>

#include "engine/assets/JsonFile.h"
#include "engine/assets/SceneReader.h"
#include "engine/core/LoadError.h"
#include "engine/core/World.h"

namespace engine {

PrefabLibrary::~PrefabLibrary() = default;

void PrefabLibrary::AddParsed(const std::string& name, nlohmann::json document) {
    // A document for a prefab already built is dropped, since Get would never look at it.
    if (!built_.count(name)) parsed_[name] = std::move(document);
}

GameObject* PrefabLibrary::Get(std::string_view name) {
    const std::string key(name);
    if (auto it = built_.find(key); it != built_.end()) return it->second.root;
    const auto file = paths_.Prefab(name);
    const std::string display = paths_.Display(file);
    if (std::find(building_.begin(), building_.end(), key) != building_.end()) {
        throw LoadError(display + ": (top): prefab '" + key + "' uses itself");
    }
    // Each prefab of the chain is built inside the one using it: the chain's length is the reader's stack depth.
    if (building_.size() >= kMaxChain) {
        throw LoadError(display + ": (top): expected prefabs used inside one another at most " +
                        std::to_string(kMaxChain) + " deep, found a longer chain");
    }
    nlohmann::json document;
    if (auto it = parsed_.find(key); it != parsed_.end()) {
        document = std::move(it->second);
        parsed_.erase(it);
    } else {
        document = JsonFile::Read(file, display);
    }
    building_.push_back(key);
    // The destructor also runs when reading throws, so a failed prefab doesn't stay in the chain
    // and look like a cycle later.
    struct Pop {
        std::vector<std::string>& chain;
        ~Pop() { chain.pop_back(); }
    } pop{building_};
    SceneReader reader(*this, display);
    Entry entry;
    entry.objects = reader.ReadPrefab(document);
    entry.root = entry.objects.front().get();
    World::MarkTemplates(entry.objects);
    GameObject* root = entry.root;
    // Moving the entry moves the vector, not the objects it points to, so root stays valid.
    built_.emplace(key, std::move(entry));
    return root;
}

}  // namespace engine
