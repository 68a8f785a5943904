#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

// Reads and parses a JSON file; a missing file or a syntax error throws a LoadError naming the
// file, the line and the column.
class JsonFile {
public:
    static nlohmann::json Read(const std::filesystem::path& file, const std::string& displayName);
    static nlohmann::json Parse(const std::string& text, const std::string& displayName);
};

}  // namespace engine
