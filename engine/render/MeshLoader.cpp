#include "engine/render/MeshLoader.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/assets/JsonFile.h"
#include "engine/core/Debug.h"
#include "engine/core/Describe.h"
#include "engine/core/LoadError.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshPart.h"

namespace engine {
namespace {

// Needs exactly count numbers. Elements are written as they pass, so out may be partly filled when
// this returns false.
bool ReadVector(const nlohmann::json& v, float* out, std::size_t count) {
    if (!v.is_array() || v.size() != count) return false;
    for (std::size_t i = 0; i < count; ++i) {
        if (!FitsFloat(v[i])) return false;
        out[i] = v[i].get<float>();
    }
    return true;
}

bool ReadColor(const nlohmann::json& v, Color& out) {
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        // The length and digit checks come before std::stoi, which would throw on text that isn't
        // a number. "#ff8000" gives 1, 128 / 255 = 0.502 and 0, with alpha 1.
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#' ||
            s.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos) {
            return false;
        }
        auto channel = [&](std::size_t at) {
            return static_cast<float>(std::stoi(s.substr(at, 2), nullptr, 16)) / 255.0f;
        };
        out = Color(channel(1), channel(3), channel(5), s.size() == 9 ? channel(7) : 1.0f);
        return true;
    }
    // Alpha starts at 1, which stands when the array has only three numbers.
    float f[4] = {0, 0, 0, 1};
    if (!v.is_array() || (v.size() != 3 && v.size() != 4)) return false;
    if (!ReadVector(v, f, v.size())) return false;
    out = Color(f[0], f[1], f[2], f[3]);
    return true;
}

// One part of a mesh file; returns what was wrong, or "".
std::string ReadPart(const nlohmann::json& v, MeshPart& part) {
    if (!v.is_object()) return "expected a part object";
    for (auto it = v.begin(); it != v.end(); ++it) {
        const std::string& key = it.key();
        const nlohmann::json& value = it.value();
        float f[3];
        // A key starting with "//" serves as a comment in the file, and its value isn't looked at.
        if (key.rfind("//", 0) == 0) continue;
        if (key == "shape" && value.is_string()) {
            part.shape = value.get<std::string>();
        } else if (key == "position" && ReadVector(value, f, 3)) {
            part.position = Vector3(f[0], f[1], f[2]);
        } else if (key == "rotation" && ReadVector(value, f, 3)) {
            part.rotation = Quaternion::Euler(f[0], f[1], f[2]);
        } else if (key == "scale" && ReadVector(value, f, 3)) {
            part.scale = Vector3(f[0], f[1], f[2]);
        } else if (key == "color" && ReadColor(value, part.color)) {
        } else if (key == "emission" && FitsFloat(value)) {
            part.emission = value.get<float>();
        } else {
            // A known key with a bad value lands here too, since each branch tests both: "scale":
            // 2 is reported as malformed because it isn't an array of three.
            return "unknown or malformed field '" + key + "'";
        }
    }
    return "";
}

}  // namespace

// A lone shape skips BuildParts. Its farBelowPixels keeps the default, which fits because the
// curve is the whole mesh.
std::shared_ptr<const Mesh> ResourceLoader<const Mesh>::Builtin(std::string_view name) {
    if (!MeshBuilder::IsShape(name)) return nullptr;
    auto built = std::make_shared<Mesh>();
    built->name = std::string(name);
    MeshBuilder builder(*built);
    builder.AddShape(name);
    built->ShareCorners();
    built->RecalculateBounds();
    if (MeshBuilder::IsCurved(name)) {
        auto far = std::make_shared<Mesh>();
        far->name = built->name + " far";
        MeshBuilder farBuilder(*far);
        farBuilder.SetCurveDetail(MeshBuilder::kFarSegments, MeshBuilder::kFarRings);
        farBuilder.AddShape(name);
        far->ShareCorners();
        far->CopyBounds(*built);
        built->far = std::move(far);
    }
    return built;
}

std::shared_ptr<const Mesh> ResourceLoader<const Mesh>::Load(const ResourceFile& file) {
    auto fail = [&](const std::string& why) {
        Debug::LogWarning(kKind, " '", file.name, "' couldn't be loaded: ", file.display, ": ", why, "; ", kStandIn);
        return StandIn();
    };
    nlohmann::json doc;
    try {
        doc = JsonFile::Read(file.path, file.display);
    } catch (const LoadError& e) {
        Debug::LogWarning(kKind, " '", file.name, "' couldn't be loaded: ", e.what(), "; ", kStandIn);
        return StandIn();
    }
    if (!doc.is_object() || !doc.contains("parts") || !doc["parts"].is_array())
        return fail("expected {\"parts\": [...]}");
    // Checked before the list is sized, so an oversized file builds no parts.
    if (doc["parts"].size() > kMaxParts) {
        return fail("expected at most " + std::to_string(kMaxParts) + " parts, found " +
                    std::to_string(doc["parts"].size()));
    }
    // Parts start from MeshPart's defaults, so a field left out of the file keeps its default; an
    // empty object is a white box.
    std::vector<MeshPart> parts(doc["parts"].size());
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string problem = ReadPart(doc["parts"][i], parts[i]);
        // The index counts from zero: "parts[2]" is the third entry.
        if (!problem.empty()) return fail("parts[" + std::to_string(i) + "]: " + problem);
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->name = std::string(file.name);
    const std::string unknown = MeshLibrary::BuildParts(parts, *mesh);
    // BuildParts has already filled the mesh with the known shapes; returning here drops it.
    if (!unknown.empty()) return fail("unknown shape '" + unknown + "'");
    return mesh;
}

std::shared_ptr<const Mesh> ResourceLoader<const Mesh>::StandIn() { return MeshLibrary::Missing(); }

}  // namespace engine
