/*
 * Gives the process one scratch folder and silences the engine's log when the first caller asks
 * for it. Both Write overloads end in the same byte writer.
 */
#include "fuzz/Workspace.h"

#include <unistd.h>

#include <fstream>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/LogSink.h"

namespace fuzz {
namespace {

class QuietSink final : public engine::LogSink {
public:
    void Write(engine::LogLevel, std::string_view) override {}
};

}  // namespace

Workspace& Workspace::Get() {
    static Workspace workspace;
    return workspace;
}

Workspace::Workspace() {
    // Debug receives the sink's address, so the sink has to outlive this constructor.
    static QuietSink sink;
    engine::Debug::AddSink(&sink);
    // The process id keeps fuzzers running side by side out of each other's files.
    root_ = std::filesystem::temp_directory_path() / ("contrail-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(root_);
}

Workspace::~Workspace() {
    // The error_code form does not throw on a failed removal, which in a destructor would end the
    // process.
    std::error_code error;
    std::filesystem::remove_all(root_, error);
}

std::filesystem::path Workspace::Write(std::string_view relative, const std::uint8_t* data, std::size_t size) const {
    // Pass no leading slash: joining an absolute path would discard root_.
    const std::filesystem::path file = root_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    // The stream closes on return, so the bytes are flushed before the caller opens the file.
    return file;
}

std::filesystem::path Workspace::Write(std::string_view relative, std::string_view text) const {
    return Write(relative, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

}  // namespace fuzz
