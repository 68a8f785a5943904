/*
 * Reads JSON text into a document and reports problems as a LoadError that says where they are.
 * Read collects the file and passes it to Parse. Parse runs CheckLimits over the raw text before
 * the library's parser sees it, and Position turns the byte offset from either of them into a line
 * and column. Both check the size, since Parse can also be called with text that never was a file.
 */
#include "engine/assets/JsonFile.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "engine/core/LoadError.h"

namespace engine {
namespace {

// "line:column" of the byte at offset.
std::string Position(const std::string& text, std::size_t offset) {
    // Both counts start at 1, and the column counts bytes, not characters. For a '{', a newline,
    // two spaces and an x, the x at offset 4 gives 2:3.
    std::size_t line = 1, column = 1;
    offset = std::min(offset, text.size());
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return std::to_string(line) + ":" + std::to_string(column);
}

bool IsNumberByte(char c) { return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E'; }

// Checks the limits on the raw text, before the parser builds anything: nesting deeper than kMaxDepth, and numbers
// no double holds (the parser would throw without a position). Returns "" or what is wrong; offset is where.
std::string CheckLimits(const std::string& text, std::size_t& offset) {
    int depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            // Strings are skipped whole, so brackets and digits inside them don't count. A
            // backslash takes the next byte with it, so an escaped quote doesn't end the string.
            for (++i; i < text.size() && text[i] != '"'; ++i) {
                if (text[i] == '\\') ++i;
            }
        } else if (c == '[' || c == '{') {
            if (++depth > JsonFile::kMaxDepth) {
                offset = i;
                return "expected at most " + std::to_string(JsonFile::kMaxDepth) +
                       " levels of arrays and objects inside one another, found more";
            }
        } else if (c == ']' || c == '}') {
            // A stray closing bracket is left for the parser to report. Depth must not go
            // negative, or later nesting would be undercounted.
            if (depth > 0) --depth;
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            std::size_t end = i;
            while (end < text.size() && IsNumberByte(text[end])) ++end;
            const std::string token = text.substr(i, end - i);
            // The run of bytes may be malformed, such as 1-2: strtod reads its valid start and the
            // parser reports the rest. A number such as 1e999 becomes infinity and is caught here.
            if (!std::isfinite(std::strtod(token.c_str(), nullptr))) {
                offset = i;
                const std::string shown = token.size() > 40 ? token.substr(0, 37) + "..." : token;
                return "expected a number within the range of a double, found " + shown;
            }
            // The loop's own ++i then lands on the first byte after the number.
            i = end - 1;
        }
    }
    return "";
}

}  // namespace

nlohmann::json JsonFile::Read(const std::filesystem::path& file, const std::string& displayName) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw LoadError(displayName + ": expected a file there, found none");
    std::string text;
    char buffer[65536];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
        // Checked per piece, so a huge file is dropped at most 64 KiB past the limit.
        if (text.size() > kMaxBytes) {
            throw LoadError(displayName + ": expected a file of at most " + std::to_string(kMaxBytes >> 20) +
                            " MiB, found a larger one");
        }
    }
    return Parse(text, displayName);
}

nlohmann::json JsonFile::Parse(const std::string& text, const std::string& displayName) {
    if (text.size() > kMaxBytes) {
        throw LoadError(displayName + ": expected at most " + std::to_string(kMaxBytes >> 20) +
                        " MiB of text, found more");
    }
    std::size_t offset = 0;
    if (const std::string problem = CheckLimits(text, offset); !problem.empty()) {
        throw LoadError(displayName + ":" + Position(text, offset) + ": " + problem);
    }
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // The position of the byte where parsing stopped.
        std::string what = e.what();
        // The library's message opens with its own error id and position; the text after the first
        // ": " is the detail worth keeping.
        const std::size_t detail = what.find(": ");
        if (detail != std::string::npos) what = what.substr(detail + 2);
        // e.byte counts from 1 and Position's offset from 0, so an error at byte 5 is offset 4.
        throw LoadError(displayName + ":" + Position(text, e.byte == 0 ? 0 : e.byte - 1) + ": " + what);
    } catch (const nlohmann::json::exception& e) {
        throw LoadError(displayName + ": " + e.what());
    }
}

}  // namespace engine
