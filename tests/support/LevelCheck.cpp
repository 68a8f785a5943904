#include "tests/support/LevelCheck.h"

#include <regex>

namespace testing_support {

bool IsDiagnosticLine(const std::string& line) {
    static const std::regex componentLine(R"(^[A-Za-z_][A-Za-z0-9_]* on '[^']*': )");
    static const char* const fragments[] = {
        "couldn't be loaded",           // scenes, prefabs, textures, meshes
        "couldn't be read",             // fonts
        "couldn't be called",           // invokes of unknown methods
        "cannot read the sound file",   // sounds
        "is unusable",                  // broken sound files
        "magenta",                      // anything drawn as a stand-in
        "left out of the simulation",   // colliders and bodies with bad shapes or values
        "not in the build list",
        "no audio system is running",
    };
    if (std::regex_search(line, componentLine)) return true;
    for (const char* fragment : fragments) {
        if (line.find(fragment) != std::string::npos) return true;
    }
    return false;
}

std::vector<std::string> DiagnosticLines(const std::vector<std::string>& lines) {
    std::vector<std::string> found;
    for (const std::string& line : lines) {
        if (IsDiagnosticLine(line)) found.push_back(line);
    }
    return found;
}

}  // namespace testing_support
