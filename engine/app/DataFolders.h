#pragma once

#include <filesystem>

namespace engine {

// Where the game reads its content and its generated content when no option names them.
// An installed game keeps both beside its binary (<prefix>/bin/contrail reads
// <prefix>/share/contrail/content and .../generated), wherever the prefix is; a game run from its
// build folder reads the source tree's content/ and the build's generated folder.
struct DataFolders {
    std::filesystem::path content;
    std::filesystem::path generated;  // empty: none

    // $CONTRAIL_CONTENT and $CONTRAIL_GENERATED first, then the installed folders, then the build's.
    static DataFolders Default();
    // The installed folders for a binary at executable, when its content folder is there.
    static bool FindInstalled(const std::filesystem::path& executable, DataFolders& found);
    // This process's binary, through /proc/self/exe; empty when it can't be read.
    static std::filesystem::path Executable();
};

}  // namespace engine
