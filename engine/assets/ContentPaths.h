#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Where content lives, and the files scene and prefab names stand for. Names are checked so that
// no name reaches outside the content folder.
class ContentPaths {
public:
    explicit ContentPaths(std::filesystem::path root) : root_(std::move(root)) {}

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path BuildList() const { return root_ / "build.json"; }
    std::filesystem::path Scene(std::string_view name) const;   // throws LoadError on a bad name
    std::filesystem::path Prefab(std::string_view name) const;  // "aircraft/hawk" -> prefabs/aircraft/hawk.json

    // Letters, digits, '_', '-', ' ' and '.', in segments split by '/'; no empty, "." or ".." segment.
    static bool IsSafeName(std::string_view name);

    // content/... for messages, so they stay short and name the file a designer edits.
    std::string Display(const std::filesystem::path& file) const;

private:
    std::filesystem::path root_;
};

}  // namespace engine
