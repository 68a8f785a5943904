#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class Component;
class GameObject;

// A reference written in a file ("@Path/To/Object" or "@Path/To/Object:Type"), resolved once every
// object of the file exists. assign returns an error text, or "" when the target fits.
struct PendingReference {
    std::string path;
    std::string componentType;  // empty: the object itself
    std::string place;
    std::function<std::string(GameObject* object, Component* component)> assign;
};

// What field readers need from the loader: the place for messages, references, prefabs.
class ReadContext {
public:
    virtual ~ReadContext() = default;

    void Push(std::string segment) { places_.push_back(std::move(segment)); }
    void Pop() { places_.pop_back(); }
    std::string Place() const;

    // Throws a LoadError naming the file, the place, what was expected and what was found.
    [[noreturn]] void Fail(std::string_view expected, const nlohmann::json& found) const;
    [[noreturn]] void Fail(std::string_view message) const;

    virtual void Defer(PendingReference reference) = 0;
    virtual GameObject* Prefab(std::string_view name) = 0;  // the template; throws when it can't load
    virtual const std::string& file() const = 0;

private:
    std::vector<std::string> places_;
};

// Pushes a place segment for the lifetime of the scope.
class PlaceScope {
public:
    PlaceScope(ReadContext& context, std::string segment) : context_(context) { context_.Push(std::move(segment)); }
    ~PlaceScope() { context_.Pop(); }
    PlaceScope(const PlaceScope&) = delete;
    PlaceScope& operator=(const PlaceScope&) = delete;

private:
    ReadContext& context_;
};

// A short, one-line rendering of a JSON value for messages.
std::string DescribeJson(const nlohmann::json& value);

}  // namespace engine
