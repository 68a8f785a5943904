/*
 * Maps content names to files under two roots, and turns file paths back into short names for
 * messages. Scene and Prefab check a name, add its folder and extension and pass the result to
 * Find, which returns a path whether or not a file is there. Locate is the stricter way in: it
 * needs a regular file and follows links to see where they end. IsSafeName is the check on the
 * text alone that these three run before they touch the disk.
 */
#include "engine/assets/ContentPaths.h"

#include <algorithm>

#include "engine/core/LoadError.h"

namespace engine {

bool ContentPaths::IsSafeName(std::string_view name) {
    if (name.empty() || name.size() > 200) return false;
    std::size_t start = 0;
    // The test is <= so that a trailing slash still yields its empty last segment: for "a/" start
    // becomes 2, equal to the size, substr gives "" and the name is refused.
    while (start <= name.size()) {
        const std::size_t slash = name.find('/', start);
        const std::string_view segment =
            name.substr(start, slash == std::string_view::npos ? name.npos : slash - start);
        if (segment.empty() || segment == "." || segment == "..") return false;
        for (char ch : segment) {
            const bool ok = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
                            ch == '_' || ch == '-' || ch == ' ' || ch == '.';
            if (!ok) return false;
        }
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

std::filesystem::path ContentPaths::Scene(std::string_view name) const {
    if (!IsSafeName(name) || name.find('/') != std::string_view::npos) {
        throw LoadError("'" + std::string(name) + "' is not a valid scene name");
    }
    return Find(std::filesystem::path("scenes") / (std::string(name) + ".json"));
}

std::filesystem::path ContentPaths::Prefab(std::string_view name) const {
    if (!IsSafeName(name)) throw LoadError("'" + std::string(name) + "' is not a valid prefab name");
    return Find(std::filesystem::path("prefabs") / (std::string(name) + ".json"));
}

std::filesystem::path ContentPaths::Find(const std::filesystem::path& relative) const {
    std::filesystem::path primary = root_ / relative;
    if (generated_.empty()) return primary;
    // With an error_code, a lookup that fails counts as absent instead of throwing.
    std::error_code error;
    if (std::filesystem::exists(primary, error)) return primary;
    std::filesystem::path made = generated_ / relative;
    if (std::filesystem::exists(made, error)) return made;
    return primary;
}

std::optional<std::filesystem::path> ContentPaths::Locate(std::string_view name, std::string& why) const {
    if (!IsSafeName(name)) {
        why = "not a name under content/";
        return std::nullopt;
    }
    std::error_code error;
    const std::filesystem::path* root = &root_;
    std::filesystem::path file = root_ / name;
    if (!std::filesystem::exists(file, error) && !generated_.empty() &&
        std::filesystem::exists(generated_ / name, error)) {
        root = &generated_;
        file = generated_ / name;
    }
    // Named as the folders hold it, wherever a link in it leads.
    const std::string shown = (std::filesystem::path(root == &root_ ? "content" : "generated") / name).string();
    if (!std::filesystem::is_regular_file(file, error)) {
        why = shown + ": no such file";
        return std::nullopt;
    }
    // A link inside a root may point anywhere; what it reaches must still lie under that root.
    const std::filesystem::path real = std::filesystem::canonical(file, error);
    // A successful canonical clears error, so the root is resolved only after the file was;
    // otherwise the first failure would be lost.
    const std::filesystem::path realRoot = error ? std::filesystem::path() : std::filesystem::canonical(*root, error);
    // The paths are compared part by part, not as text: with the root /g/content, a file that
    // resolves to /g/content2/a.png differs at content2 and is refused, although the strings share
    // a prefix.
    if (error || std::mismatch(realRoot.begin(), realRoot.end(), real.begin(), real.end()).first != realRoot.end()) {
        why = shown + ": outside the content folders";
        return std::nullopt;
    }
    return file;
}

std::string ContentPaths::Display(const std::filesystem::path& file) const {
    auto under = [&](const std::filesystem::path& root, std::filesystem::path& relative) {
        if (root.empty()) return false;
        std::error_code error;
        relative = std::filesystem::relative(file, root, error);
        // A relative path that starts with ".." climbs out of this root, so the next one is tried,
        // and a file under neither is shown with its full path.
        return !error && !relative.empty() && relative.native().rfind("..", 0) != 0;
    };
    std::filesystem::path relative;
    if (under(root_, relative)) return (std::filesystem::path("content") / relative).string();
    if (under(generated_, relative)) return (std::filesystem::path("generated") / relative).string();
    return file.string();
}

}  // namespace engine
