#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Where content lives, and the files scene and prefab names stand for. Names are checked so that
// no name reaches outside the content folder.
// Two roots: content/ (what designers edit) and, optionally, the build's generated content
// (sounds, textures, terrains and meshes made by tools/contentgen). A file in content/ wins.
class ContentPaths {
public:
    explicit ContentPaths(std::filesystem::path root, std::filesystem::path generated = {})
        : root_(std::move(root)), generated_(std::move(generated)) {}

    const std::filesystem::path& root() const { return root_; }
    const std::filesystem::path& generated() const { return generated_; }  // empty: none
    std::filesystem::path BuildList() const { return root_ / "build.json"; }
    std::filesystem::path Scene(std::string_view name) const;   // throws LoadError on a bad name
    std::filesystem::path Prefab(std::string_view name) const;  // "aircraft/hawk" -> prefabs/aircraft/hawk.json

    // The file a relative path stands for: under root() when it is there, else under generated()
    // when it is there, else under root(), so that a message about a missing file names content/.
    std::filesystem::path Find(const std::filesystem::path& relative) const;

    // Letters, digits, '_', '-', ' ' and '.', in segments split by '/'; no empty, "." or ".." segment,
    // so never absolute and never above a root.
    static bool IsSafeName(std::string_view name);
    // The regular file a resource name stands for, found as Find does and still inside its root once
    // symbolic links are followed; else nullopt and why ("not a name under content/", "content/x.png:
    // no such file").
    std::optional<std::filesystem::path> Locate(std::string_view name, std::string& why) const;

    // content/... (or generated/...) for messages, so they stay short and name the file.
    std::string Display(const std::filesystem::path& file) const;

private:
    std::filesystem::path root_;
    std::filesystem::path generated_;
};

}  // namespace engine
