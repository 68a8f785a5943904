#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace contentgen {

// Meshes as composites of the engine's shapes, written as meshes/NAME.json ({"parts": [...]}) and
// used by name ("mesh": "meshes/aircraft/player_jet.json"). Aircraft and weapons point their nose along +z.
class Meshes {
public:
    struct Piece {
        std::string shape;
        float position[3] = {0, 0, 0};
        float rotation[3] = {0, 0, 0};  // Euler degrees
        float scale[3] = {1, 1, 1};
        std::string color = "#ffffff";
        float emission = 0;
    };
    struct Recipe {
        std::string name;
        std::string about;
        std::vector<Piece> parts;
    };

    static const std::vector<Recipe>& All();
    static std::string Json(const Recipe& recipe);
    static int WriteAll(const std::filesystem::path& folder);
};

}  // namespace contentgen
