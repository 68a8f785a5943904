#include "engine/app/DataFolders.h"

#include <cstdlib>
#include <system_error>

// The build sets these: the source tree's content/, the build's generated folder, and the data
// folder of an installed game relative to the folder of its binary.
#ifndef CONTRAIL_CONTENT_DIR
#define CONTRAIL_CONTENT_DIR "content"
#endif
#ifndef CONTRAIL_GENERATED_DIR
#define CONTRAIL_GENERATED_DIR ""
#endif
#ifndef CONTRAIL_INSTALLED_DATA_DIR
#define CONTRAIL_INSTALLED_DATA_DIR "../share/contrail"
#endif

namespace engine {

std::filesystem::path DataFolders::Executable() {
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path{} : self;
}

bool DataFolders::FindInstalled(const std::filesystem::path& executable, DataFolders& found) {
    if (executable.empty()) return false;
    const std::filesystem::path data = (executable.parent_path() / CONTRAIL_INSTALLED_DATA_DIR).lexically_normal();
    std::error_code error;
    if (!std::filesystem::is_directory(data / "content", error)) return false;
    found.content = data / "content";
    found.generated = data / "generated";
    return true;
}

DataFolders DataFolders::Default() {
    DataFolders folders{CONTRAIL_CONTENT_DIR, CONTRAIL_GENERATED_DIR};
    // A build folder never holds share/contrail beside its binary, so the build's own folders stay its.
    FindInstalled(Executable(), folders);
    if (const char* env = std::getenv("CONTRAIL_CONTENT"); env && *env) folders.content = env;
    if (const char* env = std::getenv("CONTRAIL_GENERATED"); env && *env) folders.generated = env;
    return folders;
}

}  // namespace engine
