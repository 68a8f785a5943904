#include "engine/render/MeshLibrary.h"

#include <cstring>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/MeshBuilder.h"

namespace engine {
namespace {

Color32 PartColor(const MeshPart& part) {
    Color32 c = part.color;
    c.a = Color32(Color(0, 0, 0, part.emission)).a;
    return c;
}

bool ReadVector(const nlohmann::json& v, float* out, std::size_t count) {
    if (!v.is_array() || v.size() != count) return false;
    for (std::size_t i = 0; i < count; ++i) {
        if (!v[i].is_number()) return false;
        out[i] = v[i].get<float>();
    }
    return true;
}

bool ReadColor(const nlohmann::json& v, Color& out) {
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#' ||
            s.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos) {
            return false;
        }
        auto channel = [&](std::size_t at) { return static_cast<float>(std::stoi(s.substr(at, 2), nullptr, 16)) / 255.0f; };
        out = Color(channel(1), channel(3), channel(5), s.size() == 9 ? channel(7) : 1.0f);
        return true;
    }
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
        } else if (key == "emission" && value.is_number()) {
            part.emission = value.get<float>();
        } else {
            return "unknown or malformed field '" + key + "'";
        }
    }
    return "";
}

void AppendKey(std::string& key, const void* data, std::size_t size) {
    key.append(static_cast<const char*>(data), size);
}

}  // namespace

MeshLibrary::MeshLibrary(ContentPaths paths) : paths_(std::move(paths)) {
    auto missing = std::make_shared<Mesh>();
    missing->name = "missing";
    MeshBuilder builder(*missing);
    builder.SetColor(Color32(255, 0, 255, 0));
    builder.AddBox();
    missing->RecalculateBounds();
    missing_ = missing;
}

std::string MeshLibrary::BuildParts(const std::vector<MeshPart>& parts, Mesh& mesh) {
    MeshBuilder builder(mesh);
    std::string unknown;
    for (const MeshPart& part : parts) {
        builder.SetTransform(Matrix4x4::TRS(part.position, part.rotation, part.scale));
        builder.SetColor(PartColor(part));
        if (!builder.AddShape(part.shape) && unknown.empty()) unknown = part.shape;
    }
    mesh.RecalculateBounds();
    mesh.MarkChanged();
    return unknown;
}

std::shared_ptr<const Mesh> MeshLibrary::Get(std::string_view name) {
    const std::string key(name);
    if (auto it = byName_.find(key); it != byName_.end()) return it->second;
    std::shared_ptr<const Mesh> mesh;
    if (MeshBuilder::IsShape(name)) {
        auto built = std::make_shared<Mesh>();
        built->name = key;
        MeshBuilder builder(*built);
        builder.AddShape(name);
        built->RecalculateBounds();
        mesh = built;
    } else {
        mesh = Load(key);
    }
    byName_.emplace(key, mesh);
    return mesh;
}

std::shared_ptr<const Mesh> MeshLibrary::Load(const std::string& name) {
    const bool safe = !name.empty() && name.find("..") == std::string::npos;
    const std::filesystem::path file = safe ? paths_.Find("meshes/" + name + ".json") : std::filesystem::path();
    const std::string display = safe ? paths_.Display(file) : "content/meshes/" + name + ".json";
    auto fail = [&](const std::string& why) {
        Debug::LogWarning("Mesh '" + name + "' couldn't be loaded: " + display + ": " + why + "; drawing a magenta box");
        return missing_;
    };
    if (!safe) return fail("not a mesh name");
    std::ifstream in(file);
    if (!in) return fail("no such file");
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded()) return fail("not valid JSON");
    if (!doc.is_object() || !doc.contains("parts") || !doc["parts"].is_array()) return fail("expected {\"parts\": [...]}");
    std::vector<MeshPart> parts(doc["parts"].size());
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string problem = ReadPart(doc["parts"][i], parts[i]);
        if (!problem.empty()) return fail("parts[" + std::to_string(i) + "]: " + problem);
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->name = name;
    const std::string unknown = BuildParts(parts, *mesh);
    if (!unknown.empty()) return fail("unknown shape '" + unknown + "'");
    return mesh;
}

std::shared_ptr<const Mesh> MeshLibrary::Composite(const std::vector<MeshPart>& parts) {
    keyScratch_.clear();
    for (const MeshPart& p : parts) {
        keyScratch_ += p.shape;
        keyScratch_ += '\0';
        AppendKey(keyScratch_, &p.position, sizeof p.position);
        AppendKey(keyScratch_, &p.rotation, sizeof p.rotation);
        AppendKey(keyScratch_, &p.scale, sizeof p.scale);
        AppendKey(keyScratch_, &p.color, sizeof p.color);
        AppendKey(keyScratch_, &p.emission, sizeof p.emission);
    }
    if (auto it = composites_.find(keyScratch_); it != composites_.end()) return it->second;
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "parts";
    const std::string unknown = BuildParts(parts, *mesh);
    std::shared_ptr<const Mesh> result = mesh;
    if (!unknown.empty()) {
        Debug::LogWarning("Mesh parts name an unknown shape '" + unknown + "'; drawing a magenta box");
        result = missing_;
    }
    composites_.emplace(keyScratch_, result);
    return result;
}

}  // namespace engine
