#include "engine/assets/ContentPaths.h"

#include "engine/core/LoadError.h"

namespace engine {

bool ContentPaths::IsSafeName(std::string_view name) {
    if (name.empty() || name.size() > 200) return false;
    std::size_t start = 0;
    while (start <= name.size()) {
        const std::size_t slash = name.find('/', start);
        const std::string_view segment = name.substr(start, slash == std::string_view::npos ? name.npos : slash - start);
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
    return root_ / "scenes" / (std::string(name) + ".json");
}

std::filesystem::path ContentPaths::Prefab(std::string_view name) const {
    if (!IsSafeName(name)) throw LoadError("'" + std::string(name) + "' is not a valid prefab name");
    return root_ / "prefabs" / (std::string(name) + ".json");
}

std::string ContentPaths::Display(const std::filesystem::path& file) const {
    std::error_code error;
    const auto relative = std::filesystem::relative(file, root_, error);
    if (error || relative.empty() || relative.native().rfind("..", 0) == 0) return file.string();
    return (std::filesystem::path("content") / relative).string();
}

}  // namespace engine
