/*
 * Turns lists of coloured shape parts into single meshes. Composite packs a list's contents into a
 * byte key and looks that up, so BuildParts runs only for a list it hasn't met. BuildParts adds
 * the parts at near detail, welds and measures them, and, when some part is curved, adds them
 * again at far detail as a linked mesh. An unknown shape makes Composite return the shared Missing
 * mesh instead.
 */
#include "engine/render/MeshLibrary.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Describe.h"
#include "engine/core/LoadError.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/MeshBuilder.h"

namespace engine {
namespace {

// Emission takes the place of the colour's own alpha, which is dropped, because a vertex's alpha
// means emission.
Color32 PartColor(const MeshPart& part) {
    Color32 c = part.color;
    c.a = Color32(Color(0, 0, 0, part.emission)).a;
    return c;
}

void AppendKey(std::string& key, const void* data, std::size_t size) {
    key.append(static_cast<const char*>(data), size);
}

}  // namespace

const std::shared_ptr<const Mesh>& MeshLibrary::Missing() {
    static const std::shared_ptr<const Mesh> missing = [] {
        auto box = std::make_shared<Mesh>();
        box->name = "missing";
        MeshBuilder builder(*box);
        builder.SetColor(Color32(255, 0, 255, 0));
        builder.AddBox();
        box->ShareCorners();
        box->RecalculateBounds();
        return box;
    }();
    return missing;
}

std::string MeshLibrary::BuildParts(const std::vector<MeshPart>& parts, Mesh& mesh) {
    float largestCurve = 0;
    // The near pass also measures the curved parts.
    auto add = [&](Mesh& into, int segments, int rings, bool measure) {
        MeshBuilder builder(into);
        builder.SetCurveDetail(segments, rings);
        std::string unknown;
        for (const MeshPart& part : parts) {
            builder.SetTransform(Matrix4x4::TRS(part.position, part.rotation, part.scale));
            builder.SetColor(PartColor(part));
            // Taken before the shape is added, so the sphere below measures this part's vertices
            // alone. Welding has to wait until the pass ends, or these positions would shift.
            const std::size_t first = into.vertices.size();
            if (!builder.AddShape(part.shape) && unknown.empty()) unknown = part.shape;
            if (measure && MeshBuilder::IsCurved(part.shape)) {
                Vector3 centre;
                largestCurve = std::max(largestCurve, Mesh::BoundingSphere(into.vertices, first, centre));
            }
        }
        return unknown;
    };
    const std::string unknown = add(mesh, MeshBuilder::kNearSegments, MeshBuilder::kNearRings, true);
    mesh.ShareCorners();
    mesh.RecalculateBounds();
    mesh.MarkChanged();
    if (largestCurve > 0 && unknown.empty()) {
        auto far = std::make_shared<Mesh>();
        far->name = mesh.name + " far";
        add(*far, MeshBuilder::kFarSegments, MeshBuilder::kFarRings, false);
        far->ShareCorners();
        far->CopyBounds(mesh);
        mesh.far = std::move(far);
        // The threshold grows as the curves shrink against the whole. With a mesh radius of 10 and
        // a largest curve of 2 it is 12 * 5 = 60 pixels, the size at which that curve shows 12.
        mesh.farBelowPixels = Mesh::kFarBelowPixels * std::max(1.0f, mesh.boundsRadius() / largestCurve);
    }
    return unknown;
}

std::shared_ptr<const Mesh> MeshLibrary::Composite(const std::vector<MeshPart>& parts) {
    keyScratch_.clear();
    for (const MeshPart& p : parts) {
        keyScratch_ += p.shape;
        // The zero byte ends the name, which varies in length, before the raw field bytes.
        // Equality is by bytes, so an emission of 0 and one of -0 make two entries.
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
        Debug::Log("Mesh parts name an unknown shape '" + unknown + "'; drawing a magenta box");
        result = Missing();
    }
    // The fallback is cached as well, so asking again for the same bad list returns before the log
    // line.
    composites_.emplace(keyScratch_, result);
    return result;
}

}  // namespace engine
