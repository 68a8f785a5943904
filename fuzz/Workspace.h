#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace fuzz {

// The process's scratch folder for inputs that readers take as files, and a debug log that keeps nothing:
// readers log every bad input, and printing a line per run would slow fuzzing to a crawl.
class Workspace {
public:
    static Workspace& Get();  // made on first use, removed at exit

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path Write(std::string_view relative, const std::uint8_t* data, std::size_t size) const;
    std::filesystem::path Write(std::string_view relative, std::string_view text) const;

    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

private:
    Workspace();
    ~Workspace();

    std::filesystem::path root_;
};

}  // namespace fuzz
