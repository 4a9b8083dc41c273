/*
 * Draws a world into its display with OpenGL. renderFrame runs the passes in a fixed order: clear
 * and choose the camera, gather and upload the mesh instances, fit the light's box, fill the
 * shadow map, then draw opaque meshes, transparent ones, lines and particles, and the UI. Frame
 * carries one frame's values between passes, while Gpu keeps the GL objects, the cached shadow map
 * and reusable lists from frame to frame. Later passes lean on runs, uniforms and GL state set by
 * earlier ones, so they cannot be reordered freely. Without a camera, just the background and the
 * UI appear.
 */
#include "engine/render/Renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/Effect.h"
#include "engine/render/Light.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderShaders.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MipChain.h"
#include "engine/render/Screen.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/UiLayer.h"

namespace engine {

namespace {

using namespace shaders;

// Copied to the GPU as it lies in memory. The model's four columns feed attributes 2 to 5 and the
// other vectors 6 to 8, so a change here must also be made in drawInstances and in the mesh
// shaders.
struct Instance {
    Mat4 model;
    Vec4 color;
    Vec4 flags;    // x: lit, y: pattern, z: pattern scale, w: edge shade
    Vec4 pattern;  // rgb: the pattern's second colour
};

struct SpriteVertex {
    Vec3 pos;
    Vec2 uv;
    Vec4 color;
};

struct UiVertex {
    Vec2 pos;
    Vec2 uv;
    Vec4 color;
    // Offset from the quad's centre before rotation, so that corners are rounded in the quad's own
    // frame.
    Vec2 local;
    Vec3 shape;  // half size, corner radius
};

struct DrawItem {
    PrimitiveShape shape;
    Instance inst;
    // Distance along the camera's forward axis, not the straight-line distance.
    float depth;
    bool castShadows;
    int program;  // 0: the plain mesh program; 1 + pattern: the finish's for that pattern
    bool still;   // not moved since the frame drawn before
    // Not owned; together with the shape it identifies a caster when the still sets are compared.
    const MeshRenderer* renderer;
};

// Consecutive instances of one shape (and one mesh program) in the uploaded buffer.
struct Run {
    PrimitiveShape shape;
    // Counted in instances, not bytes.
    size_t first = 0;
    size_t count = 0;
    int program = 0;
};

struct SpriteItem {
    Vec3 pos;
    float depth;
    // Not owned: the particle must stay in place from gathering until its quad is built in the
    // same pass.
    const Particle* p;
};

// The atlas is one row of four square cells, 256 x 64 texels in all; effectsPass uses a particle's
// sprite number as the cell index.
constexpr int kAtlasCell = 64;
constexpr int kAtlasCells = 4;

// Coverage sprites for particles: square, soft dot, star, ring.
std::vector<unsigned char> makeAtlas() {
    std::vector<unsigned char> px(size_t(kAtlasCell * kAtlasCells) * kAtlasCell);
    for (int cell = 0; cell < kAtlasCells; ++cell)
        for (int y = 0; y < kAtlasCell; ++y)
            for (int x = 0; x < kAtlasCell; ++x) {
                // Samples at texel centres, mapping the cell to -1..1: x = 0 gives u = -0.984 and
                // x = 63 gives 0.984.
                const float u = (x + 0.5f) / kAtlasCell * 2 - 1, v = (y + 0.5f) / kAtlasCell * 2 - 1;
                const float r = std::sqrt(u * u + v * v);
                float a = 0;
                switch (cell) {
                    case 0: a = 1; break;
                    // The cubic flattens the falloff at the centre and at the rim, so the dot
                    // shows no hard edge.
                    case 1: a = std::clamp(1 - r, 0.0f, 1.0f), a = a * a * (3 - 2 * a); break;
                    case 2: {
                        // Five points: the radius limit swings between inner and outer.
                        const float ang = std::atan2(v, u) + kPi / 2;
                        // The turn is cut into five sectors, and k runs from 1 at a sector's ends
                        // to 0 at its middle. Adding 100 keeps the argument of fmod positive,
                        // since the angle can be below zero. Straight along +v the angle is pi,
                        // which makes 2.5 sectors: k is 0 and the limit 0.95, a tip. At k = 1 the
                        // limit is 0.42, a notch.
                        const float k = std::abs(std::fmod(ang * 5 / (2 * kPi) + 100.0f, 1.0f) - 0.5f) * 2;
                        const float limit = 0.42f + 0.53f * (1 - k);
                        // One unit spans 32 texels here, so the edge fades over a single texel.
                        a = std::clamp((limit - r) * kAtlasCell * 0.5f, 0.0f, 1.0f);
                        break;
                    }
                    // Full at radius 0.8, gone 0.125 to either side of it.
                    case 3: a = std::clamp(1 - std::abs(r - 0.8f) * 8, 0.0f, 1.0f); break;
                }
                // Cells lie side by side, so one row spans all four: cell 2, x 5, y 1 is index 256
                // + 133 = 389.
                px[size_t(y) * kAtlasCell * kAtlasCells + size_t(cell * kAtlasCell + x)] = (unsigned char)(a * 255);
            }
    return px;
}

constexpr int kNoiseSide = 256;
constexpr int kNoiseCells = 32;  // lattice steps across the texture, as the shader's noise() assumes

// Tiling value noise for the mesh shader's patterns: a lattice of seeded values,
// smoothly interpolated, wrapping at the texture's edges.
std::vector<unsigned char> makeNoise() {
    std::vector<float> lattice(size_t(kNoiseCells * kNoiseCells));
    // A fixed start gives the same texture on every run.
    uint32_t state = 0x9e3779b9u;
    for (float& v : lattice) {
        // Unsigned arithmetic wraps at 32 bits, and the generator relies on that.
        state = state * 1664525u + 1013904223u;
        // Keeps the upper 24 bits, which a float holds exactly, so the value lies in 0 up to but
        // not including 1.
        v = float(state >> 8) / float(1u << 24);
    }
    const auto at = [&](int x, int y) {
        // Wraps the index, so the neighbour of column 31 is column 0; this is what makes the
        // texture tile without a seam.
        return lattice[size_t(((y + kNoiseCells) % kNoiseCells) * kNoiseCells + (x + kNoiseCells) % kNoiseCells)];
    };
    std::vector<unsigned char> px(size_t(kNoiseSide * kNoiseSide));
    // 32 / 256 = 0.125 lattice steps per texel, or eight texels to a lattice cell.
    const float step = float(kNoiseCells) / kNoiseSide;
    for (int y = 0; y < kNoiseSide; ++y)
        for (int x = 0; x < kNoiseSide; ++x) {
            const float fx = (x + 0.5f) * step, fy = (y + 0.5f) * step;
            const int ix = int(std::floor(fx)), iy = int(std::floor(fy));
            float tx = fx - ix, ty = fy - iy;
            // Eased weights have zero slope at the lattice points, which hides the creases plain
            // linear blending would show.
            tx = tx * tx * (3 - 2 * tx);
            ty = ty * ty * (3 - 2 * ty);
            const float v = lerp(lerp(at(ix, iy), at(ix + 1, iy), tx), lerp(at(ix, iy + 1), at(ix + 1, iy + 1), tx), ty);
            px[size_t(y * kNoiseSide + x)] = (unsigned char)(std::clamp(v, 0.0f, 1.0f) * 255);
        }
    return px;
}

}  // namespace

struct Renderer::Gpu {
    // Set at the end of init; renderFrame draws nothing while it is false.
    bool ok = false;
    ShaderProgram depth, sprite, ui;
    // The plain mesh program, then the finish's, one per pattern, each built when a
    // frame first needs it (compiling all at once stalls a software renderer for a
    // second); one that fails to build falls back to the plain one.
    std::array<ShaderProgram, 1 + kPatternCount> meshes;
    // Remembers a failed build, so that it is neither tried nor logged again every frame.
    std::array<bool, 1 + kPatternCount> meshFailed{};
    // Indexed by the value of PrimitiveShape, as is vertexCount.
    std::array<GLuint, kPrimitiveShapeCount> vao{}, vbo{};
    std::array<GLsizei, kPrimitiveShapeCount> vertexCount{};
    GLuint instanceBuffer = 0;
    GLuint spriteVao = 0, spriteVbo = 0, atlas = 0, noise = 0;
    GLuint uiVao = 0, uiVbo = 0;
    int shadowSize = 0;
    // While no caster moves, the map is drawn once and read again until the set of
    // casters, the light or the map's box changes; while one moves, every caster is drawn
    // each frame. A second map for the moving ones alone measured dearer on a software
    // renderer: one more pass a frame, and one more tap for every pixel.
    GLuint shadowFbo = 0, shadowTex = 0;
    // True while the map holds exactly the casters in stillSet, drawn with the current box.
    // Whatever alters the map's size, its box or its contents must clear this.
    bool stillValid = false;
    // What the map was last drawn with, and what stands still this frame. The shape is part of the
    // key because a renderer can change shape without moving.
    std::vector<std::pair<const MeshRenderer*, PrimitiveShape>> stillSet, stillNow;
    // The world's transform count at each of the last frames gathered, oldest at
    // `drawnNext`: a caster is still once it has not moved for that many frames, so that
    // one that moves in most frames (physics steps fewer times than frames are drawn)
    // does not have the map drawn with and without it in turn.
    static constexpr size_t kStillFrames = 16;
    std::array<unsigned long long, kStillFrames> drawnAt{};
    size_t drawnNext = 0;
    unsigned long long stillSince = 0;
    bool gathered = false;
    // The box in the light's frame the maps cover, with a margin so that a camera on the
    // move keeps it for a while.
    Vec3 boxLo{0}, boxHi{0}, boxLight{0};
    int boxSize = 0;
    // A texture as last uploaded; a revision that differs from the layer's triggers a new upload.
    struct UiTex {
        GLuint id = 0;
        unsigned long long revision = 0;
        int channels = 4;
    };
    std::map<std::string, UiTex> uiTextures;

    // Scratch of one frame, kept so that frames allocate nothing once warm.
    std::vector<DrawItem> opaque, transparent;
    std::vector<Instance> instances;
    std::vector<Run> runs, stillRuns, movingRuns;
    size_t transparentStart = 0;  // runs before this are opaque
    std::vector<SpriteItem> particles;
    std::vector<SpriteVertex> sprites;
    std::vector<UiVertex> uiVerts;
    UiDrawList uiList;

    ~Gpu() {
        // init can fail only before it generates any of these objects, so there is nothing to
        // delete then.
        if (!ok) return;
        glDeleteVertexArrays(kPrimitiveShapeCount, vao.data());
        glDeleteBuffers(kPrimitiveShapeCount, vbo.data());
        glDeleteBuffers(1, &instanceBuffer);
        glDeleteVertexArrays(1, &spriteVao);
        glDeleteBuffers(1, &spriteVbo);
        glDeleteTextures(1, &atlas);
        glDeleteTextures(1, &noise);
        glDeleteVertexArrays(1, &uiVao);
        glDeleteBuffers(1, &uiVbo);
        if (shadowFbo) glDeleteFramebuffers(1, &shadowFbo);
        if (shadowTex) glDeleteTextures(1, &shadowTex);
        for (auto& [n, t] : uiTextures) glDeleteTextures(1, &t.id);
    }

    bool init() {
        // Only the plain mesh program is required here; the patterned ones wait until a run needs
        // them.
        if (!ensureMesh(0) || !depth.build(kDepthVs, kDepthFs) || !sprite.build(kSpriteVs, kSpriteFs) ||
            !ui.build(kUiVs, kUiFs)) {
            // ensureMesh logs its own failure, so the loop covers the other three programs.
            for (ShaderProgram* p : {&depth, &sprite, &ui})
                if (!p->error().empty()) Log::error("renderer: " + p->error());
            return false;
        }
        glGenBuffers(1, &instanceBuffer);
        glGenVertexArrays(kPrimitiveShapeCount, vao.data());
        glGenBuffers(kPrimitiveShapeCount, vbo.data());
        for (int s = 0; s < kPrimitiveShapeCount; ++s) {
            // Relies on the enum values running from 0 without gaps, kPrimitiveShapeCount of them.
            const MeshData m = MeshData::build(PrimitiveShape(s));
            vertexCount[size_t(s)] = GLsizei(m.vertices.size());
            glBindVertexArray(vao[size_t(s)]);
            glBindBuffer(GL_ARRAY_BUFFER, vbo[size_t(s)]);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m.vertices.size() * sizeof(MeshVertex)), m.vertices.data(),
                         GL_STATIC_DRAW);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), (void*)offsetof(MeshVertex, position));
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), (void*)offsetof(MeshVertex, normal));
            // These attributes advance once per instance instead of once per vertex. Their
            // pointers are left to drawInstances, because the offset differs from run to run.
            for (GLuint a = 2; a <= 8; ++a) {
                glEnableVertexAttribArray(a);
                glVertexAttribDivisor(a, 1);
            }
        }
        glGenVertexArrays(1, &spriteVao);
        glGenBuffers(1, &spriteVbo);
        glBindVertexArray(spriteVao);
        glBindBuffer(GL_ARRAY_BUFFER, spriteVbo);
        // The numbers and sizes must agree with the inputs of kSpriteVs. Each pointer call also
        // records the buffer bound at that moment, so spriteVbo has to be bound first.
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), (void*)offsetof(SpriteVertex, pos));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), (void*)offsetof(SpriteVertex, uv));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), (void*)offsetof(SpriteVertex, color));

        glGenVertexArrays(1, &uiVao);
        glGenBuffers(1, &uiVbo);
        glBindVertexArray(uiVao);
        glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
        // Matches the inputs of kUiVs in the same way.
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), (void*)offsetof(UiVertex, pos));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), (void*)offsetof(UiVertex, uv));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), (void*)offsetof(UiVertex, color));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), (void*)offsetof(UiVertex, local));
        glEnableVertexAttribArray(4);
        glVertexAttribPointer(4, 3, GL_FLOAT, GL_FALSE, sizeof(UiVertex), (void*)offsetof(UiVertex, shape));
        glBindVertexArray(0);

        const auto px = makeAtlas();
        glGenTextures(1, &atlas);
        glBindTexture(GL_TEXTURE_2D, atlas);
        // By default GL expects rows padded to four bytes. The setting stays in force for the
        // noise levels below, whose smallest rows are 2 and 1 bytes long and would otherwise be
        // read past their end.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasCell * kAtlasCells, kAtlasCell, 0, GL_RED, GL_UNSIGNED_BYTE,
                     px.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        const auto noisePx = makeNoise();
        glGenTextures(1, &noise);
        glBindTexture(GL_TEXTURE_2D, noise);
        // Averaged here: the GL's own mipmap generation was most of a window's start-up.
        int level = 0;
        // Nine levels, from 256 down to 1. The chain has to reach 1 x 1, or the texture is
        // incomplete for a mipmapped filter and cannot be sampled properly.
        for (const auto& px : mipChain(noisePx, kNoiseSide)) {
            const int side = kNoiseSide >> level;
            glTexImage2D(GL_TEXTURE_2D, level++, GL_R8, side, side, 0, GL_RED, GL_UNSIGNED_BYTE, px.data());
        }
        // Reads a single mip level per sample, which costs less than blending two.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        // The patterns sample far outside 0..1, so the noise must repeat.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        ok = true;
        return true;
    }

    void ensureShadowMap(int size) {
        if (size == shadowSize) return;
        if (shadowFbo) glDeleteFramebuffers(1, &shadowFbo);
        if (shadowTex) glDeleteTextures(1, &shadowTex);
        shadowFbo = shadowTex = 0;
        shadowSize = size;
        // A new texture has undefined contents, so the cached shadows are gone with the old one.
        stillValid = false;
        if (size <= 0) return;
        makeDepthTarget(size, shadowFbo, shadowTex);
    }

    static void makeDepthTarget(int size, GLuint& fbo, GLuint& tex) {
        glGenTextures(1, &tex);
        glBindTexture(GL_TEXTURE_2D, tex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // The shader's sampler2DShadow needs compare mode. With it a lookup returns how much of
        // the neighbourhood passes the test, 1 being lit: the reference depth is at or in front of
        // the stored one.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, tex, 0);
        // There is no colour attachment, so drawing to and reading from colour are turned off to
        // keep the framebuffer complete.
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    // Draws runs of instances [begin, end) of one shape from the uploaded buffer.
    void drawInstances(PrimitiveShape s, size_t first, size_t count, int& calls) {
        glBindVertexArray(vao[size_t(s)]);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        // OpenGL 3.3 has no draw call that takes a first instance, so the attribute pointers are
        // moved to the run's start instead. At 112 bytes an instance, a run with first = 10 starts
        // at byte 1120. The instance buffer must be bound before the pointers are set.
        const size_t base = first * sizeof(Instance);
        for (GLuint c = 0; c < 4; ++c)
            glVertexAttribPointer(2 + c, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                  (void*)(base + offsetof(Instance, model) + c * sizeof(Vec4)));
        glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), (void*)(base + offsetof(Instance, color)));
        glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), (void*)(base + offsetof(Instance, flags)));
        glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), (void*)(base + offsetof(Instance, pattern)));
        glDrawArraysInstanced(GL_TRIANGLES, 0, vertexCount[size_t(s)], GLsizei(count));
        ++calls;
    }

    // Builds mesh program i if it is not yet; false if it cannot be.
    bool ensureMesh(size_t i) {
        if (meshes[i].id() || meshFailed[i]) return !meshFailed[i];
        // Program 0 is the plain one, asked for as pattern -1; program 1 is the finish with
        // pattern 0, and so on.
        const std::string header = kMeshHeader(int(i) - 1);
        if (meshes[i].build((header + kMeshVs).c_str(), (header + kMeshFs).c_str())) return true;
        meshFailed[i] = true;
        Log::error("renderer: " + meshes[i].error());
        return false;
    }

    // A run with its mesh program, switched only when it changes.
    void drawRun(const Run& r, int& calls) {
        // A run whose program could not be built is drawn with the plain one, losing its pattern
        // and edge shading but staying visible.
        ShaderProgram& p = meshes[meshFailed[size_t(r.program)] ? 0 : size_t(r.program)];
        if (bound != &p) {
            p.use();
            bound = &p;
        }
        drawInstances(r.shape, r.first, r.count, calls);
    }
    // The mesh program drawRun last switched to. Reset it whenever another program has been used
    // before more mesh runs, or drawRun skips a switch it needs.
    const ShaderProgram* bound = nullptr;

    GLuint uiTexture(const UiLayer& layer, const std::string& name, int& channels) {
        const UiLayer::StoredTexture* t = layer.texture(name);
        // The caller's channel count is left alone, and the 0 makes uiPass draw the quad in its
        // plain colour.
        if (!t) return 0;
        UiTex& g = uiTextures[name];
        if (!g.id) glGenTextures(1, &g.id);
        if (g.revision != t->revision) {
            glBindTexture(GL_TEXTURE_2D, g.id);
            // One-channel images may have any width, so rows cannot be assumed to fill whole
            // groups of four bytes.
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            // Rows come top first; uploading them bottom first makes v run up the image.
            const size_t row = size_t(t->width) * size_t(t->channels);
            std::vector<unsigned char> flipped(t->pixels.size());
            // For a height of 3, rows 0, 1, 2 of the upload come from rows 2, 1, 0 of the stored
            // image.
            for (int y = 0; y < t->height; ++y)
                std::copy_n(&t->pixels[size_t(t->height - 1 - y) * row], row, &flipped[size_t(y) * row]);
            const GLenum fmt = t->channels == 1 ? GL_RED : GL_RGBA;
            glTexImage2D(GL_TEXTURE_2D, 0, t->channels == 1 ? GL_R8 : GL_RGBA8, t->width, t->height, 0, fmt,
                         GL_UNSIGNED_BYTE, flipped.data());
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            g.revision = t->revision;
            g.channels = t->channels;
        }
        channels = g.channels;
        return g.id;
    }
};

Renderer::Renderer(World& world) : world_(world) {}

Renderer::~Renderer() {
    // GL objects go while the context still exists.
    if (display_ && display_->isOpen()) display_->makeCurrent();
    gpu_.reset();
    if (display_) display_->detachWorld(&world_);
}

void Renderer::setDisplay(Display* display) {
    if (display_ != display) {
        // Objects that prepare built for this very display are kept; those made for another one
        // are dropped.
        if (gpuFor_ != display) gpu_.reset();
        if (display_) display_->detachWorld(&world_);
    }
    display_ = display;
    if (display_) {
        // A headless display draws only the frames that are asked for.
        drawEveryFrame = !display_->headless();
        display_->attachWorld(&world_);
    }
}

void Renderer::prepare(const Display& display) {
    // Builds the GL objects ahead of setDisplay, which keeps them because gpuFor_ names the same
    // display. The display's context has to be current.
    makeGpu();
    gpuFor_ = &display;
}

void Renderer::makeGpu() {
    gpu_ = std::make_unique<Gpu>();
    // The failed Gpu is kept with ok still false, so renderFrame returns early and does not retry
    // on every frame.
    if (!gpu_->init()) Log::error("renderer: GL set-up failed; nothing is drawn");
}

void Renderer::render() {
    if (!display_ || !display_->isOpen()) return;
    // One request buys one frame. The display is checked first, so a request made while it is
    // closed stays pending.
    if (!drawEveryFrame && !frameRequested_) return;
    frameRequested_ = false;
    renderFrame();
}

// What the passes of one frame share.
struct Renderer::Frame {
    int fbw = 0, fbh = 0;
    GLuint target = 0;
    // UI positions are divided by this size, not by the drawable one, so the two may differ.
    Vec2 screen{0};
    Vec4 background{0};
    Camera* cam = nullptr;
    float aspect = 1;
    Mat4 view{1}, viewProj{1};
    Vec3 camPos{0}, camFwd{0};
    Light* light = nullptr;
    Vec3 lightDir{0};
    Vec4 lightColor{0}, ambient{0};
    bool shadows = false;
    // Stays the identity without shadows; the mesh shader then returns before using the result.
    Mat4 lightViewProj{1};
};

void Renderer::renderFrame() {
    // Cleared before the early returns, so a frame that draws nothing reports zeros.
    stats_ = {};
    if (!display_ || !display_->isOpen()) return;
    if (!gpu_) {
        makeGpu();
        gpuFor_ = display_;
    }
    if (!gpu_->ok) return;

    Frame f = beginFrame();
    if (f.cam) {
        gatherMeshes(f);
        fitLight(f);
        shadowPass(f);
        opaquePass(f);
        transparentPass(f);
        effectsPass(f);
    }
    uiPass(f);
    glBindVertexArray(0);
    // The blended passes leave depth writes off and blending on, so both are put back here once
    // for all of them.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

Renderer::Frame Renderer::beginFrame() {
    Frame f;
    f.fbw = display_->drawableWidth();
    f.fbh = display_->drawableHeight();
    f.screen = world_.system<Screen>().size;
    f.cam = Camera::main(world_);
    f.background = f.cam ? f.cam->backgroundColor : Vec4(0.78f, 0.89f, 0.97f, 1);
    f.target = display_->framebuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, f.target);
    glViewport(0, 0, f.fbw, f.fbh);
    // glClear skips the depth buffer while depth writes are off.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glClearColor(f.background.x, f.background.y, f.background.z, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (f.cam) {
        // A drawable of no height would otherwise divide by zero.
        f.aspect = f.fbh > 0 ? float(f.fbw) / float(f.fbh) : 1.0f;
        f.view = f.cam->viewMatrix();
        f.viewProj = f.cam->projectionMatrix(f.aspect) * f.view;
        f.camPos = f.cam->object().position();
        f.camFwd = f.cam->object().forward();
    }
    return f;
}

// Sorts the enabled meshes into opaque (by shape) and transparent (back to front) runs
// and uploads their instances: opaque first, then transparent, then the opaque shadow
// casters again for the shadow pass.
void Renderer::gatherMeshes(const Frame& f) {
    Gpu& g = *gpu_;
    g.opaque.clear();
    g.transparent.clear();
    auto* registry = world_.findSystem<RenderRegistry>();
    if (registry && registry->meshes.size()) {
        // The world's count of transform writes, as any object reads it. The first frame
        // has no past: what it shows counts as standing still since.
        const unsigned long long now = registry->meshes.items.front()->object().transformCount();
        if (!g.gathered) g.drawnAt.fill(now);
        g.gathered = true;
        // The slot about to be overwritten is the oldest, so it is read first: gather 20, counting
        // from 0, finds in slot 4 the count from gather 4, sixteen gathers back.
        g.stillSince = g.drawnAt[g.drawnNext];
        g.drawnAt[g.drawnNext] = now;
        g.drawnNext = (g.drawnNext + 1) % Gpu::kStillFrames;
    }
    if (registry)
        for (MeshRenderer* r : registry->meshes) {
            // The shared accessor is used on purpose: material() would give every renderer a copy
            // of its own.
            const Material& m = *r->sharedMaterial();
            DrawItem it;
            it.shape = r->shape;
            it.inst.model = r->object().worldMatrix();
            it.inst.color = m.color();
            it.inst.flags = Vec4(m.lit ? 1.0f : 0.0f, float(int(m.pattern)), m.patternScale, m.edgeShade);
            it.inst.pattern = m.pattern == Pattern::None ? Vec4(0) : m.getColor(Material::kPatternColor);
            it.castShadows = r->castShadows;
            it.still = r->object().poseSince(g.stillSince);
            it.renderer = r;
            // Edge shading alone also needs a finish program, because the plain one has no code
            // for it.
            it.program = m.pattern != Pattern::None || m.edgeShade > 0 ? 1 + int(m.pattern) : 0;
            // Measured at the object's origin, the matrix's fourth column, so large overlapping
            // meshes are ordered by their origins.
            it.depth = glm::dot(Vec3(it.inst.model[3]) - f.camPos, f.camFwd);
            // Dropped before either list, so an invisible mesh casts no shadow either.
            if (it.inst.color.w <= 0.001f) continue;
            (m.transparent() ? g.transparent : g.opaque).push_back(it);
        }
    stats_.meshes = int(g.opaque.size() + g.transparent.size());
    stats_.transparentMeshes = int(g.transparent.size());
    // Programs come first because switching them costs more than starting another run. A stable
    // sort keeps equal items in registry order, so an unchanged scene yields the same stillNow,
    // which is later compared element by element.
    std::stable_sort(g.opaque.begin(), g.opaque.end(), [](const DrawItem& a, const DrawItem& b) {
        return a.program != b.program ? a.program < b.program : a.shape < b.shape;
    });
    // Farthest first, so that nearer surfaces blend over those behind them.
    std::stable_sort(g.transparent.begin(), g.transparent.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });

    g.stillNow.clear();
    // Transparent meshes cast no shadow: the caster lists are built from the opaque ones alone.
    for (const DrawItem& it : g.opaque)
        if (it.castShadows && it.still) g.stillNow.emplace_back(it.renderer, it.shape);

    g.instances.clear();
    g.runs.clear();
    g.stillRuns.clear();
    g.movingRuns.clear();
    enum class Take { All, Still, Moving };
    // Appends the chosen items to the instances and stretches the last run while shape and program
    // repeat. Box, box, sphere with one program become a box run (first 0, count 2) and a sphere
    // run (first 2, count 1), so this joins only neighbours and depends on the sorting above.
    auto addRuns = [&](const std::vector<DrawItem>& items, Take take, std::vector<Run>& out) {
        bool fresh = true;  // a run never spans two lists
        for (const DrawItem& it : items) {
            const bool casters = take != Take::All;
            if (casters && (!it.castShadows || it.still != (take == Take::Still))) continue;
            // The shadow pass draws every caster alike, so its runs ignore the program.
            const int program = casters ? 0 : it.program;
            // The run starts at the current instance count, so it must be created before its first
            // instance is pushed.
            if (fresh || out.back().shape != it.shape || out.back().program != program)
                out.push_back({it.shape, g.instances.size(), 0, program});
            fresh = false;
            g.instances.push_back(it.inst);
            ++out.back().count;
        }
    };
    addRuns(g.opaque, Take::All, g.runs);
    g.transparentStart = g.runs.size();
    addRuns(g.transparent, Take::All, g.runs);
    // The still casters are uploaded every frame too, though drawn only when their map is.
    addRuns(g.opaque, Take::Still, g.stillRuns);
    addRuns(g.opaque, Take::Moving, g.movingRuns);
    glBindBuffer(GL_ARRAY_BUFFER, g.instanceBuffer);
    // One buffer serves the shadow, opaque and transparent passes, so it is filled once all the
    // runs are built.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(g.instances.size() * sizeof(Instance)), g.instances.data(), GL_STREAM_DRAW);
}

// The directional light, and the box its shadow map covers: the near part of the view,
// where shadows read.
void Renderer::fitLight(Frame& f) {
    f.light = Light::main(world_);
    Vec3 lightDir = f.light ? f.light->direction() : glm::normalize(Vec3(0.3f, -1, 0.5f));
    // Normalising a zero direction would give NaN and spoil the lighting, so it falls back to
    // straight down.
    if (glm::dot(lightDir, lightDir) < 1e-6f) lightDir = -kUp;
    f.lightDir = glm::normalize(lightDir);
    f.lightColor = f.light ? f.light->color * f.light->intensity : Vec4(1, 0.94f, 0.82f, 1);
    f.ambient = f.light ? f.light->ambientColor : Vec4(0.62f, 0.66f, 0.76f, 1);
    Gpu& g = *gpu_;
    // Without any caster there is no map to draw or read, so the whole shadow path is skipped.
    f.shadows = f.light && f.light->shadows && shadowMapSize() > 0 && !(g.stillRuns.empty() && g.movingRuns.empty());
    if (!f.shadows) return;
    const Camera& cam = *f.cam;
    // Limits the box to the first 45 units of the view; a distant far plane would spread the same
    // texels over far more ground.
    const float reach = std::min(cam.farClipPlane, 45.0f);
    const float fov = cam.verticalFieldOfView(f.aspect) * kDeg2Rad;
    const Mat4 slice = glm::perspectiveLH_NO(fov, f.aspect, cam.nearClipPlane, reach);
    const Mat4 inv = glm::inverse(slice * f.view);
    // The up vector must not run parallel to the light, or the view matrix degenerates; a nearly
    // vertical light takes forward instead.
    const Vec3 up = std::abs(f.lightDir.y) > 0.95f ? kForward : kUp;
    // Looks from the world's origin and not from the camera, so points keep their light-space
    // coordinates as the camera moves. Reusing the box and its texel grid depends on this.
    const Mat4 lightView = glm::lookAtLH(Vec3(0), f.lightDir, up);
    Vec3 lo(1e9f), hi(-1e9f);
    for (int i = 0; i < 8; ++i) {
        // Each bit of i picks one side of the clip cube: i = 5 gives (1, -1, 1). The inverse
        // projection leaves w other than 1, hence the division on the next line.
        Vec4 c = inv * Vec4((i & 1) ? 1 : -1, (i & 2) ? 1 : -1, (i & 4) ? 1 : -1, 1);
        const Vec3 p = Vec3(lightView * Vec4(Vec3(c) / c.w, 1));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // Casters behind the view still throw shadows into it.
    lo.z -= 60;
    // While the view's bounds fit in the stored box, the box and the map drawn with it remain
    // usable.
    const bool inside = glm::all(glm::greaterThanEqual(lo, g.boxLo)) && glm::all(glm::lessThanEqual(hi, g.boxHi));
    if (!inside || g.boxLight != f.lightDir || g.boxSize != shadowMapSize()) {
        // A tenth of the view's width to spare on each side: the still map lasts while
        // the camera moves within it.
        const float margin = 0.1f * std::max(hi.x - lo.x, hi.y - lo.y);
        lo -= Vec3(margin, margin, 5);
        hi += Vec3(margin, margin, 5);
        // Whole texels keep the shadows from crawling as the box moves.
        const float texel = std::max(hi.x - lo.x, hi.y - lo.y) / float(shadowMapSize());
        if (texel > 0) {
            // The low side rounds down and the high side up, so the box never shrinks: with a
            // texel of 0.05, -3.02 becomes -3.05 and 3.02 becomes 3.05.
            lo = Vec3(std::floor(lo.x / texel) * texel, std::floor(lo.y / texel) * texel, lo.z);
            hi = Vec3(std::ceil(hi.x / texel) * texel, std::ceil(hi.y / texel) * texel, hi.z);
        }
        g.boxLo = lo;
        g.boxHi = hi;
        g.boxLight = f.lightDir;
        g.boxSize = shadowMapSize();
        g.stillValid = false;
    }
    // Built from the stored box, not from this frame's bounds, so a reused map is read with the
    // matrix it was drawn with.
    f.lightViewProj = glm::orthoLH_NO(g.boxLo.x, g.boxHi.x, g.boxLo.y, g.boxHi.y, g.boxLo.z, g.boxHi.z) * lightView;
}

void Renderer::shadowPass(const Frame& f) {
    if (!f.shadows) return;
    Gpu& g = *gpu_;
    const int size = shadowMapSize();
    // Has to come before stillValid is tested, since a change of size clears it.
    g.ensureShadowMap(size);
    glViewport(0, 0, size, size);
    glEnable(GL_DEPTH_TEST);
    // Flat shapes such as the plane then cast a shadow whichever side faces the light.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths slightly away from the light, which keeps surfaces from speckling
    // with their own shadow.
    glPolygonOffset(1.5f, 2.0f);
    g.depth.use();
    g.depth.set("uLightViewProj", f.lightViewProj);
    if (!g.movingRuns.empty()) {
        glBindFramebuffer(GL_FRAMEBUFFER, g.shadowFbo);
        glClear(GL_DEPTH_BUFFER_BIT);
        for (const std::vector<Run>* runs : {&g.stillRuns, &g.movingRuns})
            for (const Run& r : *runs) g.drawInstances(r.shape, r.first, r.count, stats_.drawCalls);
        // What moved may stand again where the map does not show it.
        g.stillValid = false;
    } else if (!g.stillValid || g.stillNow != g.stillSet) {
        glBindFramebuffer(GL_FRAMEBUFFER, g.shadowFbo);
        glClear(GL_DEPTH_BUFFER_BIT);
        for (const Run& r : g.stillRuns) g.drawInstances(r.shape, r.first, r.count, stats_.drawCalls);
        g.stillSet = g.stillNow;
        g.stillValid = true;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, f.target);
    glViewport(0, 0, f.fbw, f.fbh);
}

void Renderer::opaquePass(const Frame& f) {
    Gpu& g = *gpu_;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Triangles have to wind clockwise as seen from outside, or culling removes the near faces.
    glFrontFace(GL_CW);
    // The runs include the transparent ones, so a program they need is built in time to receive
    // its uniforms in the loop below.
    for (const Run& r : g.runs) g.ensureMesh(size_t(r.program));
    for (ShaderProgram& program : g.meshes) {
        if (!program.id()) continue;
        ShaderProgram* p = &program;
        p->use();
        p->set("uViewProj", f.viewProj);
        p->set("uLightViewProj", f.lightViewProj);
        p->set("uLightDir", f.lightDir);
        p->set("uLightColor", Vec3(f.lightColor) * 0.62f);
        p->set("uSkyAmbient", Vec3(f.ambient) * 0.78f);
        p->set("uGroundAmbient", Vec3(f.ambient) * Vec3(0.62f, 0.58f, 0.56f));
        p->set("uShadowStrength", f.light ? std::clamp(f.light->shadowStrength, 0.0f, 1.0f) : 0.0f);
        p->set("uShadows", f.shadows ? 1 : 0);
        p->set("uShadowSoft", shadowQuality > ShadowQuality::Low ? 1 : 0);
        // These are texture units, and they must match the bindings made after the loop.
        p->set("uShadowMap", 0);
        p->set("uNoise", 1);
        p->set("uCameraPos", f.camPos);
        p->set("uGroundShade", f.light ? Vec2(f.light->groundHeight, f.light->groundShade) : Vec2(0));
        p->set("uFogColor", Vec3(f.background));
        // Fog starts at half the far distance but no later than 60: a far plane of 100 gives 50 to
        // 100, one of 200 gives 60 to 200.
        p->set("uFog", Vec2(std::min(60.0f, f.cam->farClipPlane * 0.5f), f.cam->farClipPlane));
    }
    // The loop above left some other program current, so drawRun must not trust what it remembers.
    g.bound = nullptr;
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, g.noise);
    // Unit 0 stays active from here on; the effects and UI passes bind their textures without
    // selecting a unit.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, f.shadows ? g.shadowTex : 0);
    for (size_t i = 0; i < g.transparentStart; ++i) g.drawRun(g.runs[i], stats_.drawCalls);
}

// Blended over the opaque scene with the mesh programs the opaque pass set up.
void Renderer::transparentPass(const Frame&) {
    Gpu& g = *gpu_;
    if (g.transparentStart >= g.runs.size()) return;
    glEnable(GL_BLEND);
    // Alpha has its own factors so that the target's opacity holds: 0.5 over 1 gives 0.5 + 0.5 =
    // 1, where the colour factors would give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent surfaces are still tested against the opaque depth but write none, so they do
    // not cut out what is blended after them.
    glDepthMask(GL_FALSE);
    for (size_t i = g.transparentStart; i < g.runs.size(); ++i) g.drawRun(g.runs[i], stats_.drawCalls);
}

// Lines and particles: camera-facing sprites of the atlas, in one draw.
void Renderer::effectsPass(const Frame& f) {
    Gpu& g = *gpu_;
    g.sprites.clear();
    const Vec3 camRight = f.cam->object().right(), camUp = f.cam->object().up();
    const float cellU = 1.0f / kAtlasCells;
    auto pushQuad = [&](const Vec3 c[4], int cell, const Vec4& col) {
        // Inset keeps bilinear sampling inside the cell.
        const float u0 = (cell + 0.02f) * cellU, u1 = (cell + 0.98f) * cellU;
        const Vec2 uv[4] = {{u0, 0.02f}, {u1, 0.02f}, {u1, 0.98f}, {u0, 0.98f}};
        const int idx[6] = {0, 1, 2, 0, 2, 3};
        for (int k : idx) g.sprites.push_back({c[k], uv[k], col});
    };
    g.particles.clear();
    if (auto* registry = world_.findSystem<RenderRegistry>()) {
        for (LineRenderer* l : registry->lines) {
            if (l->color.w <= 0) continue;
            const auto pts = l->worldPositions();
            // Written as i + 1 < size so that an empty list does not wrap the unsigned count.
            for (size_t i = 0; i + 1 < pts.size(); ++i) {
                const Vec3 a = pts[i], b = pts[i + 1];
                const Vec3 d = b - a;
                if (glm::dot(d, d) < 1e-10f) continue;
                // Perpendicular to both the segment and the line of sight, so the strip shows its
                // full width. Seen end on, the product vanishes and the camera's right stands in.
                Vec3 side = glm::cross(d, (a + b) * 0.5f - f.camPos);
                if (glm::dot(side, side) < 1e-10f) side = camRight;
                side = glm::normalize(side) * (l->width * 0.5f);
                const Vec3 c[4] = {a - side, b - side, b + side, a + side};
                pushQuad(c, 0, l->color);
            }
        }
        for (Effect* e : registry->effects) {
            const Vec3 origin = e->object().position();
            for (const Particle& p : e->particles()) {
                // Local particles follow their object's position only; its rotation and scale are
                // not applied.
                const Vec3 pos = p.local ? origin + p.position : p.position;
                g.particles.push_back({pos, glm::dot(pos - f.camPos, f.camFwd), &p});
            }
        }
    }
    // Sorted among themselves. The line quads are already in the vertex list, so particles blend
    // over lines whatever their depth.
    std::sort(g.particles.begin(), g.particles.end(),
              [](const SpriteItem& a, const SpriteItem& b) { return a.depth > b.depth; });
    for (const SpriteItem& s : g.particles) {
        const Particle& p = *s.p;
        const float t = std::clamp(p.age / std::max(p.life, 1e-4f), 0.0f, 1.0f);
        // The factor runs from 1 at birth to growth at the end of life: a growth of 3 gives 2 at
        // half life. The last 0.5 turns the full size into half extents.
        const Vec2 size = p.size * lerp(1.0f, p.growth, t) * 0.5f;
        // Squaring t holds the first colour longer; at half life just a quarter of the change is
        // done.
        const Vec4 col = glm::mix(p.color, p.endColor, t * t);
        const float a = p.rotation * kDeg2Rad, ca = std::cos(a), sa = std::sin(a);
        // The camera's right and up axes turned by the particle's rotation, so it spins within the
        // plane facing the viewer.
        const Vec3 rx = (camRight * ca + camUp * sa) * size.x, ry = (-camRight * sa + camUp * ca) * size.y;
        const Vec3 c[4] = {s.pos - rx - ry, s.pos + rx - ry, s.pos + rx + ry, s.pos - rx + ry};
        pushQuad(c, int(p.sprite), col);
    }
    stats_.particles = int(g.particles.size());
    if (g.sprites.empty()) return;
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    g.sprite.use();
    g.sprite.set("uViewProj", f.viewProj);
    g.sprite.set("uAtlas", 0);
    glBindTexture(GL_TEXTURE_2D, g.atlas);
    glBindVertexArray(g.spriteVao);
    glBindBuffer(GL_ARRAY_BUFFER, g.spriteVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(g.sprites.size() * sizeof(SpriteVertex)), g.sprites.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(g.sprites.size()));
    ++stats_.drawCalls;
}

// The UI's quads on top, one draw per run of quads with the same texture.
void Renderer::uiPass(const Frame& f) {
    UiLayer* layer = world_.findSystem<UiLayer>();
    if (!layer) return;
    Gpu& g = *gpu_;
    layer->collect(g.uiList);
    stats_.uiQuads = int(g.uiList.quads.size());
    if (g.uiList.quads.empty()) return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    g.ui.use();
    g.ui.set("uScreen", f.screen);
    g.ui.set("uTex", 0);
    glBindVertexArray(g.uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, g.uiVbo);
    size_t i = 0;
    const auto& qs = g.uiList.quads;
    // Only neighbours are joined, because the order of the quads decides which lies on top.
    // Textures A, A, B, A therefore take three draws.
    while (i < qs.size()) {
        size_t j = i;
        g.uiVerts.clear();
        while (j < qs.size() && qs[j].texture == qs[i].texture) {
            const UiQuad& q = qs[j++];
            const Vec2 c = (q.min + q.max) * 0.5f, h = glm::abs(q.max - q.min) * 0.5f;
            // Limited to half the shorter side: a 40 x 20 quad asking for a radius of 30 gets 10
            // and ends in half circles.
            const float r = std::min(q.cornerRadius, std::min(h.x, h.y));
            const float a = q.rotation * kDeg2Rad, ca = std::cos(a), sa = std::sin(a);
            const Vec2 local[4] = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
            const Vec2 uv[4] = {q.uvMin, {q.uvMax.x, q.uvMin.y}, q.uvMax, {q.uvMin.x, q.uvMax.y}};
            const int idx[6] = {0, 1, 2, 0, 2, 3};
            for (int k : idx) {
                const Vec2 l = local[k];
                // Turns the corner about the quad's centre, while the unrotated l goes along in
                // the vertex for the rounding.
                const Vec2 p = c + Vec2(l.x * ca - l.y * sa, l.x * sa + l.y * ca);
                g.uiVerts.push_back({p, uv[k], q.color, l, Vec3(h, r)});
            }
        }
        int channels = 4;
        const GLuint tex = qs[i].texture.empty() ? 0 : g.uiTexture(*layer, qs[i].texture, channels);
        // A missing texture or an empty name ends in mode 0, the plain colour.
        g.ui.set("uMode", tex ? (channels == 1 ? 2 : 1) : 0);
        glBindTexture(GL_TEXTURE_2D, tex);
        // Each run replaces the buffer's contents; GL keeps the old data for draws already issued.
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(g.uiVerts.size() * sizeof(UiVertex)), g.uiVerts.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, GLsizei(g.uiVerts.size()));
        ++stats_.drawCalls;
        i = j;
    }
}

}  // namespace engine
