/*
 * Draws a frame with GL from the lists the render front has filled. BeginFrame sets the target and
 * zeroes the counters, DrawScene draws one camera's list, DrawOverlay puts the 2D list on top, and
 * EndFrame frees GPU copies that have gone unused. Meshes and textures are uploaded at first use
 * and again when their revision changes, while instances, quads and overlay vertices are streamed
 * anew for each draw. The entry points must be loaded and the context current throughout, from
 * constructor to destructor. A shader that fails to build leaves its message in error_.
 */
#include "engine/render/GLRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/DrawList2D.h"
#include "engine/render/GL.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// How long a mesh or texture may go undrawn before EndFrame deletes its GL copy: five seconds at
// 60 frames a second. One that is drawn again later is simply uploaded again.
constexpr std::int64_t kForgetAfterFrames = 300;
constexpr int kFlushTriangles = 16000;

// What the lit and the ground shaders share: a mesh vertex, its instance's rows and tint, the light, and
// the fog by the vertex (across a face the distance hardly bends; the pixels only blend it in).
const char* kInstancedVertexPrelude = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aRow0;
layout(location = 4) in vec4 aRow1;
layout(location = 5) in vec4 aRow2;
layout(location = 6) in vec4 aTint;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uFog;
vec3 InstanceWorld() {
    vec4 p = vec4(aPosition, 1.0);
    return vec3(dot(aRow0, p), dot(aRow1, p), dot(aRow2, p));
}
// Normals go through the inverse transpose: the matrix divided by the squared scales.
vec3 InstanceNormal() {
    vec3 c0 = vec3(aRow0.x, aRow1.x, aRow2.x);
    vec3 c1 = vec3(aRow0.y, aRow1.y, aRow2.y);
    vec3 c2 = vec3(aRow0.z, aRow1.z, aRow2.z);
    vec3 n = aNormal / vec3(dot(c0, c0), dot(c1, c1), dot(c2, c2));
    return normalize(vec3(dot(aRow0.xyz, n), dot(aRow1.xyz, n), dot(aRow2.xyz, n)));
}
vec3 Lit(vec3 base, vec3 normal) { return base * (uAmbient + uLightColor * max(dot(normal, uLightDirection), 0.0)); }
float FogAt(vec3 world) {
    return uFog.z * clamp((length(world - uCameraPosition) - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
}
)";

// The vertex colour's alpha is no opacity here but the share of the base colour that glows,
// whatever the light. An alpha of 0.5 with uEmission at 2 adds the base colour once more on top of
// its lit value.
const char* kLitVertex = R"(
uniform float uEmission;
// A face takes its colour from its last vertex (faces that share corners put theirs there); the fog
// is blended across it.
flat out vec3 vColor;
out float vFog;
void main() {
    vec3 world = InstanceWorld();
    vec3 base = aColor.rgb * aTint.rgb;
    vColor = Lit(base, InstanceNormal()) + base * (aColor.a * uEmission);
    vFog = FogAt(world);
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// Lighting is done per vertex, so a pixel only mixes in the fog: 0 keeps the face's colour, 1
// gives the fog's.
const char* kLitFragment = R"(
flat in vec3 vColor;
in float vFog;
uniform vec3 uFogColor;
out vec4 oColor;
void main() { oColor = vec4(mix(vColor, uFogColor, vFog), 1.0); }
)";

// The ground: lit as the lit shader's faces (it glows nowhere); its cells across x and z and the fog
// go to the pixels in one interpolant.
const char* kGroundVertex = R"(
uniform vec2 uCell;
flat out vec3 vColor;
out vec3 vCellsFog;
void main() {
    vec3 world = InstanceWorld();
    vColor = Lit(aColor.rgb * aTint.rgb, InstanceNormal());
    vCellsFog = vec3(aPosition.xz / uCell, FogAt(world));
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// A faint checker of cells, each split along its diagonal (a shade darker on one side), drawn by the
// pixel so that it does not change with the faces' detail; where cells shrink under a few pixels it
// fades to its mean, which would otherwise shimmer.
const char* kGroundFragment = R"(
flat in vec3 vColor;
in vec3 vCellsFog;
uniform vec3 uFogColor;
out vec4 oColor;
void main() {
    vec2 cell = floor(vCellsFog.xy);
    vec2 within = vCellsFog.xy - cell;
    float shade = (mod(cell.x + cell.y, 2.0) >= 1.0 ? 0.96 : 1.0) * (within.y > within.x ? 0.98 : 1.0);
    vec2 across = fwidth(vCellsFog.xy);
    shade = mix(shade, 0.9702, clamp(max(across.x, across.y) * 4.0 - 1.0, 0.0, 1.0));
    oColor = vec4(mix(vColor * shade, uFogColor, vCellsFog.z), 1.0);
}
)";

// uWave holds height, length and speed. Two sines, one along x and one along a slanted direction,
// each stay within -1..1 and are scaled by half the height, so a height of 2 moves the surface
// between -2 and 2. The phase comes from the world position, so it doesn't depend on how the mesh
// is placed or cut. The length is held to 0.01 or more to keep the division finite.
const char* kWaterVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uViewProjection;
uniform mat4 uModel;
uniform vec3 uCameraPosition;
uniform vec3 uWave;
uniform float uTime;
out vec3 vWorld;
out float vDistance;
void main() {
    vec3 world = (uModel * vec4(aPosition, 1.0)).xyz;
    float k = 6.2831853 / max(uWave.y, 0.01);
    float t = uTime * uWave.z;
    world.y += uWave.x * 0.5 * (sin(world.x * k + t) + sin((world.z * 0.8 + world.x * 0.6) * k * 1.3 + t * 1.7));
    vWorld = world;
    vDistance = length(world - uCameraPosition);
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// The normal comes from the screen derivatives of the world position, since the waves have moved
// the vertices and the mesh's own normals no longer fit. Its sign depends on the derivatives'
// direction, so it is turned to point up. The fresnel term is 0 looking straight down on a face
// and nears 1 at a grazing view, where up to 0.6 of the sky's colour shows. Fog starting at 100
// and ending at 300 is half strength at 200.
const char* kWaterFragment = R"(
in vec3 vWorld;
in float vDistance;
uniform vec3 uColor;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform vec3 uSkyColor;
uniform vec3 uFogColor;
uniform vec3 uFog;
out vec4 oColor;
void main() {
    vec3 n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
    if (n.y < 0.0) n = -n;
    vec3 toEye = normalize(uCameraPosition - vWorld);
    float fresnel = pow(1.0 - max(dot(n, toEye), 0.0), 4.0);
    vec3 halfway = normalize(uLightDirection + toEye);
    float glint = pow(max(dot(n, halfway), 0.0), 64.0);
    vec3 c = uColor * (uAmbient + uLightColor * max(dot(n, uLightDirection), 0.0));
    c = mix(c, uSkyColor, fresnel * 0.6) + uLightColor * glint * 0.5;
    float f = uFog.z * clamp((vDistance - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    oColor = vec4(mix(c, uFogColor, f), 1.0);
}
)";

// The far plane's point under a pixel, less the eye, both times the point's w: a direction that is
// linear across the screen, so the corners' directions interpolate to every pixel's.
const char* kSkyVertex = R"(
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
out vec3 vDirection;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 far = uInverseViewProjection * vec4(p, 1.0, 1.0);
    vDirection = far.xyz - uCameraPosition * far.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The interpolated direction isn't of unit length, so e is normalized here into the sine of the
// elevation. Above the horizon the exponent 0.6 hurries the blend: e = 0.1 is already a quarter of
// the way to the top colour. Below it the ground colour is reached in full at e = -0.2.
const char* kSkyFragment = R"(
in vec3 vDirection;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
out vec4 oColor;
void main() {
    float e = vDirection.y * inversesqrt(dot(vDirection, vDirection));
    vec3 c = e >= 0.0 ? mix(uHorizon, uTop, pow(e, 0.6)) : mix(uHorizon, uGround, min(1.0, -e * 5.0));
    oColor = vec4(c, 1.0);
}
)";

// Corners arrive in world space, already built into quads, so there is no model matrix.
const char* kBillboardVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
out vec2 vUv;
out vec4 vColor;
out float vDistance;
void main() {
    vUv = aUv;
    vColor = aColor;
    vDistance = length(aPosition - uCameraPosition);
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Additive quads can't fade towards the fog's colour, because that colour would be added to the
// picture; their alpha goes to 0 instead. uAdditive is 0 or 1 and picks between the two fades
// without a branch.
const char* kBillboardFragment = R"(
in vec2 vUv;
in vec4 vColor;
in float vDistance;
uniform sampler2D uTexture;
uniform vec3 uFogColor;
uniform vec3 uFog;
uniform float uAdditive;
uniform vec3 uAmbient;
uniform vec3 uLightColor;
out vec4 oColor;
void main() {
    vec4 c = texture(uTexture, vUv) * vColor;
    // Smoke and trails take the scene's light (dark at night); glowing particles make their own.
    if (uAdditive < 0.5) c.rgb *= min(uAmbient + uLightColor * 0.6, vec3(1.0));
    float f = uFog.z * clamp((vDistance - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    c.rgb = mix(c.rgb, uFogColor, f * (1.0 - uAdditive));
    c.a *= 1.0 - f * uAdditive;
    oColor = c;
}
)";

// Pixels from the top left become clip space with y turned up. On a screen 800 wide, x = 0, 400
// and 800 give -1, 0 and 1, while y = 0 gives 1, the top edge.
const char* kOverlayVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// A command without a texture samples the white one, which leaves the vertex colour alone, so one
// shader serves both kinds.
const char* kOverlayFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 oColor;
void main() { oColor = texture(uTexture, vUv) * vColor; }
)";

// The alpha is dropped, as the shaders take these colours as vec3.
void Uniform3(int location, const Color& c) { gl::Uniform3f(location, c.r, c.g, c.b); }
void Uniform3(int location, const Vector3& v) { gl::Uniform3f(location, v.x, v.y, v.z); }

// With a buffer bound, GL reads the pointer argument of VertexAttribPointer and DrawElements as a
// byte offset into it.
const void* Offset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

// Grows a GL buffer to hold at least bytes, then replaces its contents (orphaning the old storage).
void Stream(GLenum target, unsigned buffer, std::size_t& capacity, const void* data, std::size_t bytes) {
    // The buffer stays bound afterwards. For the index target that binding belongs to the current
    // vertex array, so the caller must bind the right array first.
    gl::BindBuffer(target, buffer);
    if (bytes > capacity) {
        // At least doubling keeps reallocations rare: from 1000 bytes, a need of 1200 gives 2000
        // and a need of 5000 gives 5000.
        capacity = std::max(bytes, capacity * 2);
        gl::BufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    } else {
        // Fresh storage of the same size lets earlier draws finish with the old contents.
        // FlushBillboards relies on it, filling one buffer twice for one camera.
        gl::BufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    }
    if (bytes > 0) gl::BufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

}  // namespace

GLRenderer::GLRenderer(bool embedded) {
    // On failure no buffer or array is created, and the renderer must not be drawn with.
    if (!BuildPrograms(embedded)) return;
    gl::GenBuffers(1, &instanceBuffer_);
    // DrawSky makes its vertices from their numbers, but a core profile still wants some vertex
    // array bound.
    gl::GenVertexArrays(1, &emptyVao_);

    gl::GenVertexArrays(1, &billboardVao_);
    gl::GenBuffers(1, &billboardBuffer_);
    gl::GenBuffers(1, &quadIndexBuffer_);
    // The array records the layout, and with each VertexAttribPointer call the buffer bound at
    // that moment, so a draw later needs only this one bind.
    gl::BindVertexArray(billboardVao_);
    gl::BindBuffer(GL_ARRAY_BUFFER, billboardBuffer_);
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(BillboardVertex),
                            Offset(offsetof(BillboardVertex, position)));
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(BillboardVertex), Offset(offsetof(BillboardVertex, uv)));
    gl::EnableVertexAttribArray(2);
    // Normalized bytes: 255 reaches the shader as 1.0.
    gl::VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(BillboardVertex),
                            Offset(offsetof(BillboardVertex, color)));
    // The index buffer's binding is part of the vertex array too, so this must happen while
    // billboardVao_ is bound.
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndexBuffer_);

    gl::GenVertexArrays(1, &overlayVao_);
    gl::GenBuffers(1, &overlayVertexBuffer_);
    gl::GenBuffers(1, &overlayIndexBuffer_);
    gl::BindVertexArray(overlayVao_);
    gl::BindBuffer(GL_ARRAY_BUFFER, overlayVertexBuffer_);
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), Offset(offsetof(Vertex2D, position)));
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), Offset(offsetof(Vertex2D, uv)));
    gl::EnableVertexAttribArray(2);
    gl::VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex2D), Offset(offsetof(Vertex2D, color)));
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, overlayIndexBuffer_);
    // Unbound so that no later index buffer bind lands in the overlay's array.
    gl::BindVertexArray(0);

    white_ = Texture::White();
    // A soft round spot for particles and the soft edges of trails.
    soft_ = std::make_shared<Texture>(32, 32);
    soft_->name = "particle";
    std::vector<Color32> spot(32 * 32);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            // Pixel centres across -1..1: x = 0 gives -0.97 and x = 31 gives 0.97, so the spot is
            // symmetrical.
            const float dx = (static_cast<float>(x) + 0.5f) / 16.0f - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / 16.0f - 1.0f;
            // 1 near the centre, falling to 0 at the circle's edge; the corners lie outside it and
            // clamp to 0. The square root below widens the bright middle, so 0.25 becomes an alpha
            // of 127.
            const float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            spot[static_cast<std::size_t>(y * 32 + x)] =
                Color32(255, 255, 255, static_cast<std::uint8_t>(255.0f * std::sqrt(a)));
        }
    }
    soft_->SetPixels(std::move(spot));
}

GLRenderer::~GLRenderer() {
    for (auto& [id, m] : meshes_) {
        gl::DeleteVertexArrays(1, &m.vao);
        gl::DeleteBuffers(1, &m.vertexBuffer);
        gl::DeleteBuffers(1, &m.indexBuffer);
    }
    for (auto& [serial, t] : textures_) gl::DeleteTextures(1, &t.id);
    // Without loaded entry points this pointer is null and calling it would crash. The loops above
    // need no such check, as their maps are filled only by uploads, which use GL themselves.
    if (!gl::DeleteBuffers) return;
    const unsigned buffers[] = {instanceBuffer_, billboardBuffer_, quadIndexBuffer_, overlayVertexBuffer_,
                                overlayIndexBuffer_};
    // The counts here and below must match the lengths of the two arrays.
    gl::DeleteBuffers(5, buffers);
    const unsigned arrays[] = {emptyVao_, billboardVao_, overlayVao_};
    gl::DeleteVertexArrays(3, arrays);
}

// Stops at the first program that fails and names it in error_. The lit and ground shaders get the
// instancing prelude in front of their vertex code; the others are complete as they stand.
bool GLRenderer::BuildPrograms(bool embedded) {
    struct Pair {
        ShaderProgram* program;
        const char* prelude;
        const char* vs;
        const char* fs;
        const char* name;
    };
    const Pair pairs[] = {{&lit_, kInstancedVertexPrelude, kLitVertex, kLitFragment, "lit"},
                          {&ground_, kInstancedVertexPrelude, kGroundVertex, kGroundFragment, "ground"},
                          {&water_, "", kWaterVertex, kWaterFragment, "water"},
                          {&sky_, "", kSkyVertex, kSkyFragment, "sky"},
                          {&billboard_, "", kBillboardVertex, kBillboardFragment, "billboard"},
                          {&overlay_, "", kOverlayVertex, kOverlayFragment, "overlay"}};
    for (const Pair& p : pairs) {
        std::string why;
        if (!p.program->Build(p.prelude, p.vs, p.fs, embedded, why)) {
            error_ = std::string("the ") + p.name + " shader doesn't build: " + why;
            return false;
        }
    }
    // Looked up after the build, since a location exists only once the program is linked, and kept
    // because it is set for each ground batch.
    groundCell_ = ground_.Uniform("uCell");
    return true;
}

// Call once per frame, before any drawing: frame_ is the clock that stamps the last use of meshes
// and textures, and the counters add up over all cameras and the overlay until the next call.
void GLRenderer::BeginFrame(unsigned framebuffer, int width, int height) {
    ++frame_;
    framebuffer_ = framebuffer;
    // At least one pixel, because the overlay's shader divides by the size and ReadFrame indexes
    // its rows with it.
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    stats_ = FrameStats{};
    gl::BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    gl::Viewport(0, 0, width_, height_);
}

void GLRenderer::ClearWithoutCamera() {
    gl::ClearColor(0, 0, 0, 1);
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Returns the mesh's GL copy, made or refreshed as needed. instanced counts only when the vertex
// array is first set up.
GLRenderer::GpuMesh& GLRenderer::Upload(const Mesh& mesh, bool instanced) {
    GpuMesh& m = meshes_[mesh.id()];
    m.lastUsed = frame_;
    // The usual way out leaves the vertex array unbound, so callers bind it themselves.
    if (m.revision == mesh.revision()) return m;
    if (!m.vao) {
        gl::GenVertexArrays(1, &m.vao);
        gl::GenBuffers(1, &m.vertexBuffer);
        gl::GenBuffers(1, &m.indexBuffer);
        gl::BindVertexArray(m.vao);
        gl::BindBuffer(GL_ARRAY_BUFFER, m.vertexBuffer);
        gl::EnableVertexAttribArray(0);
        gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), Offset(offsetof(MeshVertex, position)));
        gl::EnableVertexAttribArray(1);
        gl::VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), Offset(offsetof(MeshVertex, normal)));
        gl::EnableVertexAttribArray(2);
        gl::VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(MeshVertex),
                                Offset(offsetof(MeshVertex, color)));
        if (instanced) {
            // The three matrix rows and the tint, advancing once per instance instead of once per
            // vertex. DrawScene sets their pointers for each batch.
            for (unsigned i = 3; i <= 6; ++i) {
                gl::EnableVertexAttribArray(i);
                gl::VertexAttribDivisor(i, 1);
            }
        }
        gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indexBuffer);
    } else {
        // The index upload below reaches its buffer through the vertex array's own binding; with
        // another array bound it would overwrite that one's indices.
        gl::BindVertexArray(m.vao);
    }
    gl::BindBuffer(GL_ARRAY_BUFFER, m.vertexBuffer);
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                   mesh.vertices.data(), GL_STATIC_DRAW);
    gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                   mesh.indices.data(), GL_STATIC_DRAW);
    m.indexCount = static_cast<int>(mesh.indices.size());
    // Recorded only now, with the buffers filled, so that the next call with this revision can
    // return early.
    m.revision = mesh.revision();
    return m;
}

// An upload leaves the texture bound to the active unit, so callers choose the unit before
// calling.
unsigned GLRenderer::TextureFor(const Texture* texture) {
    if (!texture) texture = white_.get();
    GpuTexture& t = textures_[texture->serial()];
    t.lastUsed = frame_;
    // The id is tested too, because a fresh entry has none, whatever its revision starts at.
    if (t.id && t.revision == texture->revision()) return t.id;
    if (!t.id) gl::GenTextures(1, &t.id);
    gl::BindTexture(GL_TEXTURE_2D, t.id);
    // RGBA rows are multiples of four bytes (12 for a width of 3), so this alignment adds no
    // padding.
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width(), texture->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   texture->pixels().data());
    // Neither filter uses mipmaps. GL's default for shrinking does, and with only level 0 filled
    // the texture would count as incomplete and not be sampled properly.
    const GLint filter = texture->filterLinear ? GL_LINEAR : GL_NEAREST;
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    // The GUI's texture coordinates beyond 0..1 repeat the texture.
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    t.revision = texture->revision();
    return t.id;
}

// The program must already be in use, as glUniform calls write to the current one. Fog is packed
// as start, end and an on switch of 1 or 0, by which the shaders multiply.
void GLRenderer::SetLightUniforms(const ShaderProgram& program, const DrawList3D::View& view) {
    const Environment& env = view.environment;
    Uniform3(program.Uniform("uLightDirection"), view.towardsLight);
    Uniform3(program.Uniform("uLightColor"), view.lightColor);
    Uniform3(program.Uniform("uAmbient"), env.ambientLight);
    Uniform3(program.Uniform("uCameraPosition"), view.cameraPosition);
    Uniform3(program.Uniform("uFogColor"), env.fogColor);
    gl::Uniform3f(program.Uniform("uFog"), env.fogStartDistance, env.fogEndDistance, env.fog ? 1.0f : 0.0f);
}

// Sets all the state it relies on, since the overlay or an earlier camera may have left it
// otherwise. Opaque meshes come first, then water, sky and the blended quads.
void GLRenderer::DrawScene(const DrawList3D& list) {
    const DrawList3D::View& view = list.view();
    gl::BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    gl::Viewport(0, 0, width_, height_);
    gl::Disable(GL_SCISSOR_TEST);
    // Clearing the depth obeys the depth mask, so writing must be on before the clear.
    gl::DepthMask(GL_TRUE);
    gl::ClearDepthf(1.0f);
    if (view.clearFlags == CameraClearFlags::SolidColor) {
        const Color& c = view.backgroundColor;
        gl::ClearColor(c.r, c.g, c.b, 1);
        gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        // The colour is kept: with Sky, DrawSky fills whatever the meshes leave open, and with
        // Depth the earlier camera's picture stays behind this one's.
        gl::Clear(GL_DEPTH_BUFFER_BIT);
    }

    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LESS);
    gl::Enable(GL_CULL_FACE);
    gl::CullFace(GL_BACK);
    // Faces clockwise on the screen are the front, the reverse of GL's default; counter-clockwise
    // ones are culled.
    gl::FrontFace(GL_CW);
    gl::Disable(GL_BLEND);
    const std::vector<Instance3D>& instances = list.instances();
    if (!instances.empty()) {
        // All instances go up in one piece, and each batch then reads its own run from it.
        Stream(GL_ARRAY_BUFFER, instanceBuffer_, instanceCapacity_, instances.data(),
               instances.size() * sizeof(Instance3D));
        const ShaderProgram* current = nullptr;
        int sinceFlush = 0;
        for (const MeshBatch3D& batch : list.batches()) {
            const bool ground = batch.mesh->groundCell.x != 0;
            ShaderProgram& program = ground ? ground_ : lit_;
            // Batches come with the ground first, so the program is set up at most twice per
            // camera however many meshes there are.
            if (&program != current) {
                current = &program;
                program.Use();
                gl::UniformMatrix4fv(program.Uniform("uViewProjection"), 1, GL_FALSE, view.viewProjection.data());
                SetLightUniforms(program, view);
                if (!ground) gl::Uniform1f(lit_.Uniform("uEmission"), view.environment.emissionStrength);
            }
            if (ground) gl::Uniform2f(groundCell_, batch.mesh->groundCell.x, batch.mesh->groundCell.y);
            GpuMesh& m = Upload(*batch.mesh, true);
            gl::BindVertexArray(m.vao);
            // Upload may have left the mesh's vertex buffer bound, and VertexAttribPointer takes
            // whichever is bound now.
            gl::BindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
            // ES 3.0 has no draw call with a first instance, so the pointers are moved instead.
            // With 52-byte instances, a batch starting at 10 reads its rows from bytes 520, 536
            // and 552 and its tint from 568.
            const std::size_t base = batch.firstInstance * sizeof(Instance3D);
            for (unsigned row = 0; row < 3; ++row) {
                gl::VertexAttribPointer(3 + row, 4, GL_FLOAT, GL_FALSE, sizeof(Instance3D), Offset(base + row * 16));
            }
            gl::VertexAttribPointer(6, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Instance3D),
                                    Offset(base + offsetof(Instance3D, tint)));
            const auto count = static_cast<GLsizei>(batch.instanceCount);
            gl::DrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr, count);
            // A software GL bins the triangles on this thread and rasterizes them on its own at a flush:
            // flushing every few thousand lets its threads draw while the rest is sent.
            sinceFlush += m.indexCount / 3 * count;
            // A 200-triangle mesh drawn 50 times counts 10000; a second such batch brings 20000
            // and triggers the flush.
            if (sinceFlush >= kFlushTriangles) {
                gl::Flush();
                sinceFlush = 0;
            }
            ++stats_.drawCalls;
            stats_.instances += count;
            stats_.triangles += m.indexCount / 3 * count;
        }
    }
    // The sky follows the opaque draws so that it shades only the pixels still open. The quads
    // must be last: they blend with what is already there and write no depth, so a later sky would
    // paint over them.
    DrawWater(list);
    if (view.clearFlags == CameraClearFlags::Sky) DrawSky(view);
    DrawBillboards(list);
    gl::BindVertexArray(0);
}

// Runs with the opaque state set by DrawScene, so water hides and is hidden by depth like other
// meshes. Each sea has its own matrix and waves, hence one draw apiece.
void GLRenderer::DrawWater(const DrawList3D& list) {
    if (list.waters().empty()) return;
    const DrawList3D::View& view = list.view();
    water_.Use();
    gl::UniformMatrix4fv(water_.Uniform("uViewProjection"), 1, GL_FALSE, view.viewProjection.data());
    SetLightUniforms(water_, view);
    Uniform3(water_.Uniform("uSkyColor"), view.environment.skyHorizonColor);
    gl::Uniform1f(water_.Uniform("uTime"), view.time);
    for (const WaterDraw3D& water : list.waters()) {
        gl::UniformMatrix4fv(water_.Uniform("uModel"), 1, GL_FALSE, water.model.data());
        Uniform3(water_.Uniform("uColor"), water.color);
        gl::Uniform3f(water_.Uniform("uWave"), water.waveHeight, water.waveLength, water.waveSpeed);
        GpuMesh& m = Upload(*water.mesh, false);
        gl::BindVertexArray(m.vao);
        gl::DrawElements(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr);
        ++stats_.drawCalls;
        stats_.triangles += m.indexCount / 3;
    }
}

void GLRenderer::DrawSky(const DrawList3D::View& view) {
    const Environment& env = view.environment;
    sky_.Use();
    // Takes the screen's corners on the far plane back into the world.
    const Matrix4x4 inverse = view.viewProjection.inverse();
    gl::UniformMatrix4fv(sky_.Uniform("uInverseViewProjection"), 1, GL_FALSE, inverse.data());
    Uniform3(sky_.Uniform("uCameraPosition"), view.cameraPosition);
    Uniform3(sky_.Uniform("uTop"), env.skyTopColor);
    Uniform3(sky_.Uniform("uHorizon"), env.skyHorizonColor);
    Uniform3(sky_.Uniform("uGround"), env.skyGroundColor);
    // Drawn behind everything, only where nothing else was: the cleared depth of 1 passes LEQUAL.
    gl::DepthFunc(GL_LEQUAL);
    gl::DepthMask(GL_FALSE);
    // The triangle below winds counter-clockwise and would be culled.
    gl::Disable(GL_CULL_FACE);
    gl::BindVertexArray(emptyVao_);
    // Vertex numbers 0, 1 and 2 become the points (-1, -1), (3, -1) and (-1, 3), a single triangle
    // that covers the whole screen.
    gl::DrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
    // Culling is left off: the quads that follow want it so, and DrawScene turns it on again.
    gl::DepthMask(GL_TRUE);
    gl::DepthFunc(GL_LESS);
}

// Every quad uses the same index pattern, so the buffer is written only when it grows and serves
// both kinds of quads.
void GLRenderer::EnsureQuadIndices(std::size_t quads) {
    if (quads <= quadCapacity_) return;
    // Never under 1024 quads, and at least doubled: from 1024, a need of 1500 gives 2048.
    quadCapacity_ = std::max<std::size_t>(quads, std::max<std::size_t>(1024, quadCapacity_ * 2));
    std::vector<std::uint32_t> indices(quadCapacity_ * 6);
    for (std::size_t q = 0; q < quadCapacity_; ++q) {
        // Quad 2 starts at vertex 8 and gets 8, 9, 10, 8, 10, 11.
        const auto b = static_cast<std::uint32_t>(q * 4);
        const std::uint32_t quad[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
        std::memcpy(&indices[q * 6], quad, sizeof quad);
    }
    // Binding the array first makes the index buffer's bind land in it and in no other.
    gl::BindVertexArray(billboardVao_);
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndexBuffer_);
    gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                   indices.data(), GL_STATIC_DRAW);
}

void GLRenderer::DrawBillboards(const DrawList3D& list) {
    // Counted before the early return, so the figure stands even when there are no quads.
    stats_.particles += list.particleCount();
    if (list.quads(false).empty() && list.quads(true).empty()) return;
    const DrawList3D::View& view = list.view();
    billboard_.Use();
    gl::UniformMatrix4fv(billboard_.Uniform("uViewProjection"), 1, GL_FALSE, view.viewProjection.data());
    SetLightUniforms(billboard_, view);
    gl::ActiveTexture(GL_TEXTURE0);
    gl::BindTexture(GL_TEXTURE_2D, TextureFor(soft_.get()));
    gl::Uniform1i(billboard_.Uniform("uTexture"), 0);
    gl::Enable(GL_BLEND);
    // Quads are still tested against the scene's depth but write none, so they don't cut holes
    // into one another.
    gl::DepthMask(GL_FALSE);
    gl::Disable(GL_CULL_FACE);
    // Smoke before glow: additive light then lies over the smoke instead of being covered by it.
    FlushBillboards(list.quads(false), false);
    FlushBillboards(list.quads(true), true);
    // Without this the next depth clear would have no effect unless the mask was set again.
    gl::DepthMask(GL_TRUE);
    gl::Disable(GL_BLEND);
}

void GLRenderer::FlushBillboards(const std::vector<BillboardVertex>& vertices, bool additive) {
    if (vertices.empty()) return;
    // Four vertices make a quad; an incomplete group at the end isn't drawn.
    const std::size_t quads = vertices.size() / 4;
    EnsureQuadIndices(quads);
    gl::BindVertexArray(billboardVao_);
    Stream(GL_ARRAY_BUFFER, billboardBuffer_, billboardCapacity_, vertices.data(),
           vertices.size() * sizeof(BillboardVertex));
    // Over a background of 0.5, a source of 0.4 with alpha 0.5 gives 0.7 when added and 0.45 when
    // blended.
    gl::BlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    gl::Uniform1f(billboard_.Uniform("uAdditive"), additive ? 1.0f : 0.0f);
    gl::DrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
    ++stats_.drawCalls;
    stats_.triangles += static_cast<int>(quads * 2);
}

// Draws the commands in list order with no depth test, so later ones cover earlier ones and the
// scene. It must come after the last DrawScene, whose depth and colour clears it doesn't survive.
void GLRenderer::DrawOverlay(const DrawList2D& list) {
    if (list.commands().empty()) return;
    gl::BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    gl::Viewport(0, 0, width_, height_);
    gl::Disable(GL_DEPTH_TEST);
    gl::Disable(GL_CULL_FACE);
    gl::Enable(GL_BLEND);
    gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    overlay_.Use();
    gl::Uniform2f(overlay_.Uniform("uScreen"), static_cast<float>(width_), static_cast<float>(height_));
    gl::Uniform1i(overlay_.Uniform("uTexture"), 0);
    gl::ActiveTexture(GL_TEXTURE0);
    // Bound before the streaming below, because the index buffer's bind is stored in it.
    gl::BindVertexArray(overlayVao_);
    Stream(GL_ARRAY_BUFFER, overlayVertexBuffer_, overlayVertexCapacity_, list.vertices().data(),
           list.vertices().size() * sizeof(Vertex2D));
    Stream(GL_ELEMENT_ARRAY_BUFFER, overlayIndexBuffer_, overlayIndexCapacity_, list.indices().data(),
           list.indices().size() * sizeof(std::uint32_t));
    for (const DrawCommand2D& command : list.commands()) {
        if (command.indexCount == 0) continue;
        if (command.clipWidth >= 0) {
            // Clip rectangles are top-left pixels; GL's scissor counts from the bottom.
            const int x = static_cast<int>(std::floor(command.clipX));
            const int top = static_cast<int>(std::floor(command.clipY));
            // Edges are rounded outwards so that a partly covered pixel stays visible: x = 10.4
            // with width 20.3 runs from 10 to 31, a width of 21. GL rejects a negative size, hence
            // the floor of 0.
            const int w = std::max(0, static_cast<int>(std::ceil(command.clipX + command.clipWidth)) - x);
            const int h = std::max(0, static_cast<int>(std::ceil(command.clipY + command.clipHeight)) - top);
            gl::Enable(GL_SCISSOR_TEST);
            // On a height of 600, a clip with top 100 and h 50 starts 450 pixels up from the
            // bottom.
            gl::Scissor(x, height_ - top - h, w, h);
        } else {
            gl::Disable(GL_SCISSOR_TEST);
        }
        gl::BindTexture(GL_TEXTURE_2D, TextureFor(command.texture));
        // The offset is in bytes, so a firstIndex of 6 becomes 24.
        gl::DrawElements(GL_TRIANGLES, static_cast<GLsizei>(command.indexCount), GL_UNSIGNED_INT,
                         Offset(command.firstIndex * sizeof(std::uint32_t)));
        ++stats_.drawCalls;
        stats_.triangles += static_cast<int>(command.indexCount / 3);
    }
    // A scissor left on would also confine the clear in ClearWithoutCamera.
    gl::Disable(GL_SCISSOR_TEST);
    gl::Disable(GL_BLEND);
    gl::BindVertexArray(0);
}

// Call after the frame's last draw. A mesh last used in frame 100 is still kept at the end of
// frame 400 and goes at the end of 401. Only the GL copy is freed; the Mesh and Texture objects
// aren't touched.
void GLRenderer::EndFrame() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (frame_ - it->second.lastUsed > kForgetAfterFrames) {
            gl::DeleteVertexArrays(1, &it->second.vao);
            gl::DeleteBuffers(1, &it->second.vertexBuffer);
            gl::DeleteBuffers(1, &it->second.indexBuffer);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (frame_ - it->second.lastUsed > kForgetAfterFrames) {
            gl::DeleteTextures(1, &it->second.id);
            // erase returns the next entry, so the iterator advances only in the other branch.
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

// Blocks until the GL has carried out everything sent so far.
void GLRenderer::Finish() { gl::Finish(); }

// Copies the picture out as RGB, top row first, in the size given to BeginFrame. The framebuffer
// need not be the one drawn to, but it must not be multisampled, as ReadPixels refuses those.
void GLRenderer::ReadFrame(unsigned framebuffer, RgbImage& out) {
    out.width = width_;
    out.height = height_;
    readback_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4);
    gl::BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl::ReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, readback_.data());
    // Puts the frame's own target back, so drawing can go on after a read.
    gl::BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    out.pixels.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 3);
    for (int y = 0; y < height_; ++y) {
        // GL delivers the bottom row first, so rows are taken in reverse: with a height of 4,
        // output row 0 comes from row 3.
        const std::uint8_t* from =
            &readback_[static_cast<std::size_t>(height_ - 1 - y) * static_cast<std::size_t>(width_) * 4];
        std::uint8_t* to = &out.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) * 3];
        for (int x = 0; x < width_; ++x) {
            // Four bytes in, three out; the alpha is left behind.
            to[x * 3] = from[x * 4];
            to[x * 3 + 1] = from[x * 4 + 1];
            to[x * 3 + 2] = from[x * 4 + 2];
        }
    }
}

}  // namespace engine
