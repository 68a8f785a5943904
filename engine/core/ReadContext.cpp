#include "engine/core/ReadContext.h"

#include <nlohmann/json.hpp>

#include "engine/core/LoadError.h"

namespace engine {

std::string ReadContext::Place() const {
    std::string out;
    for (const auto& segment : places_) {
        if (!out.empty() && segment.front() != '[') out += '.';
        out += segment;
    }
    return out.empty() ? "(top)" : out;
}

void ReadContext::Fail(std::string_view expected, const nlohmann::json& found) const {
    throw LoadError(file() + ": " + Place() + ": expected " + std::string(expected) + ", found " + DescribeJson(found));
}

void ReadContext::Fail(std::string_view message) const {
    throw LoadError(file() + ": " + Place() + ": " + std::string(message));
}

std::string DescribeJson(const nlohmann::json& value) {
    std::string kind;
    switch (value.type()) {
        case nlohmann::json::value_t::null: return "null";
        case nlohmann::json::value_t::object: kind = "an object "; break;
        case nlohmann::json::value_t::array: kind = "an array "; break;
        case nlohmann::json::value_t::string: kind = "the text "; break;
        case nlohmann::json::value_t::boolean: kind = "the boolean "; break;
        default: kind = "the number "; break;
    }
    std::string text = value.dump();
    if (text.size() > 48) {
        text.resize(45);
        text += "...";
    }
    kind += text;
    return kind;
}

}  // namespace engine
