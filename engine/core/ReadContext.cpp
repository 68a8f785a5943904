/*
 * Builds the messages for files that fail to load. Place joins the segments pushed so far, both
 * Fail overloads put it after the file name and throw a LoadError, and DescribeJson supplies the
 * short picture of the value found. RenderStart keeps that picture cheap by stopping early on big
 * values.
 */
#include "engine/core/ReadContext.h"

#include <nlohmann/json.hpp>

#include "engine/core/LoadError.h"

namespace engine {

std::string ReadContext::Place() const {
    std::string out;
    for (const auto& segment : places_) {
        // An index segment attaches without a dot: "Objects", "[3]", "Position" become
        // "Objects[3].Position".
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

namespace {

constexpr std::size_t kShownBytes = 48;

// Appends to one shared out, so its size limits nested levels as well: once it passes kShownBytes
// no further element starts, and only closing brackets follow. The result may run somewhat over;
// DescribeJson trims it.
void RenderStart(const nlohmann::json& value, std::string& out) {
    // With replace, dump substitutes invalid UTF-8 instead of throwing, which would hide the error
    // being reported.
    constexpr auto replace = nlohmann::json::error_handler_t::replace;
    if (value.is_object() || value.is_array()) {
        const bool object = value.is_object();
        out += object ? '{' : '[';
        bool first = true;
        for (auto it = value.begin(); it != value.end() && out.size() <= kShownBytes; ++it) {
            if (!first) out += ',';
            first = false;
            if (object) out += nlohmann::json(it.key()).dump(-1, ' ', false, replace) + ':';
            RenderStart(*it, out);
        }
        out += object ? '}' : ']';
    } else if (value.is_string() && value.get_ref<const std::string&>().size() > kShownBytes) {
        // The cut can split a multi-byte character, which replace also covers. With its quotes the
        // piece exceeds 48 bytes, so DescribeJson marks it as shortened.
        out += nlohmann::json(value.get_ref<const std::string&>().substr(0, kShownBytes)).dump(-1, ' ', false, replace);
    } else {
        out += value.dump(-1, ' ', false, replace);
    }
}

}  // namespace

std::string DescribeJson(const nlohmann::json& value) {
    std::string kind;
    switch (value.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::object:
            kind = "an object ";
            break;
        case nlohmann::json::value_t::array:
            kind = "an array ";
            break;
        case nlohmann::json::value_t::string:
            kind = "the text ";
            break;
        case nlohmann::json::value_t::boolean:
            kind = "the boolean ";
            break;
        default:
            kind = "the number ";
            break;
    }
    // Only the start of the value is rendered: a whole array of a big file would cost its size in memory.
    std::string text;
    RenderStart(value, text);
    // Text of 49 bytes becomes 45 plus three dots, 48 in all; text of exactly 48 stays whole.
    if (text.size() > 48) {
        text.resize(45);
        text += "...";
    }
    kind += text;
    return kind;
}

}  // namespace engine
