#include "engine/assets/JsonFile.h"

#include <fstream>
#include <sstream>

#include "engine/core/LoadError.h"

namespace engine {

nlohmann::json JsonFile::Read(const std::filesystem::path& file, const std::string& displayName) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw LoadError(displayName + ": expected a file there, found none");
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), displayName);
}

nlohmann::json JsonFile::Parse(const std::string& text, const std::string& displayName) {
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // Line and column of the byte where parsing stopped.
        std::size_t line = 1, column = 1;
        const std::size_t end = std::min<std::size_t>(e.byte == 0 ? 0 : e.byte - 1, text.size());
        for (std::size_t i = 0; i < end; ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        std::string what = e.what();
        const std::size_t detail = what.find(": ");
        if (detail != std::string::npos) what = what.substr(detail + 2);
        throw LoadError(displayName + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + what);
    }
}

}  // namespace engine
