#pragma once

#include <cstddef>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

// Reads and parses a JSON file; a missing file, a syntax error or a document beyond the limits below throws a
// LoadError naming the file, the line and the column. Content comes from level designers and modders, so the
// limits keep a bad file from exhausting the stack or memory of the reader and of every walk over the document.
class JsonFile {
public:
    static constexpr std::size_t kMaxBytes = 16u << 20;
    static constexpr int kMaxDepth = 128;  // arrays and objects inside one another

    static nlohmann::json Read(const std::filesystem::path& file, const std::string& displayName);
    static nlohmann::json Parse(const std::string& text, const std::string& displayName);
};

}  // namespace engine
