#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// A whole file's bytes, up to a limit: content files are outside input, so none may cost more memory than its kind
// ever needs.
class FileBytes {
public:
    // False when the file is missing, unreadable or larger than maxBytes; why says which.
    static bool Read(const std::filesystem::path& file, std::size_t maxBytes, std::vector<unsigned char>& out,
                     std::string& why);
};

}  // namespace engine
