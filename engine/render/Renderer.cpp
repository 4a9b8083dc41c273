/*
 * Turns the world's components into one OpenGL frame: scene data is copied into flat CPU arrays,
 * uploaded to streaming buffers, and drawn with four small shader programs. A private struct owns
 * the GL objects and the reusable arrays; it is built on the first drawn frame and dropped when
 * the display changes. The order inside a frame matters: clear, gather and sort meshes, upload
 * instances, shadow pass, opaque meshes, transparent meshes, sprites, then UI. Each pass relies on
 * GL state left by the one before, so moving a pass means checking its depth, blend and cull
 * settings. Without a camera, only the clear and the UI happen.
 */
#include "engine/render/Renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/Effect.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/UiLayer.h"

namespace engine {

namespace {

// The model matrix arrives as four per-instance columns in locations 2 to 5. Normals use the
// inverse transpose so that uneven scaling does not tilt them. The shadow lookup position is
// pushed 0.03 world units along the normal, which keeps a surface from shadowing itself.
const char* kMeshVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iM0;
layout(location = 3) in vec4 iM1;
layout(location = 4) in vec4 iM2;
layout(location = 5) in vec4 iM3;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iFlags;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
out vec3 vNormal;
out vec4 vColor;
out vec4 vShadow;
out vec3 vWorld;
flat out float vLit;
void main() {
    mat4 m = mat4(iM0, iM1, iM2, iM3);
    vec4 w = m * vec4(aPos, 1.0);
    vNormal = transpose(inverse(mat3(m))) * aNormal;
    vColor = iColor;
    vLit = iFlags.x;
    vWorld = w.xyz;
    vShadow = uLightViewProj * vec4(w.xyz + normalize(vNormal) * 0.03, 1.0);
    gl_Position = uViewProj * w;
}
)";

// shadowAt returns 1 for lit and 0 for fully shadowed, averaging nine taps; points outside the map
// count as lit. Shadow dims only the sun term: with strength 0.5 and a shadow value of 0, half the
// sunlight remains. Fog is also applied to unlit meshes and stops at 85 percent, so distant shapes
// keep a trace of their own colour.
const char* kMeshFs = R"(#version 330 core
in vec3 vNormal;
in vec4 vColor;
in vec4 vShadow;
in vec3 vWorld;
flat in float vLit;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform float uShadowStrength;
uniform int uShadows;
uniform sampler2DShadow uShadowMap;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform vec2 uFog;
out vec4 fragColor;
float shadowAt() {
    if (uShadows == 0) return 1.0;
    vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    vec2 texel = 1.0 / vec2(textureSize(uShadowMap, 0));
    float s = 0.0;
    for (int i = -1; i <= 1; ++i)
        for (int j = -1; j <= 1; ++j) s += texture(uShadowMap, vec3(p.xy + vec2(i, j) * texel * 1.25, p.z - 0.0015));
    return s / 9.0;
}
void main() {
    vec3 base = vColor.rgb;
    vec3 c = base;
    if (vLit > 0.5) {
        vec3 n = normalize(vNormal);
        float ndl = max(dot(n, -uLightDir), 0.0);
        float sun = ndl * mix(1.0, shadowAt(), uShadowStrength);
        vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
        c = base * (ambient + uLightColor * sun);
    }
    float d = distance(vWorld, uCameraPos);
    float f = clamp((d - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    fragColor = vec4(mix(c, uFogColor, f * 0.85), vColor.a);
}
)";

// Uses the same attribute locations as the mesh shader, so both passes can share one vertex array
// per shape.
const char* kDepthVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec4 iM0;
layout(location = 3) in vec4 iM1;
layout(location = 4) in vec4 iM2;
layout(location = 5) in vec4 iM3;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * mat4(iM0, iM1, iM2, iM3) * vec4(aPos, 1.0); }
)";

// The shadow framebuffer has no colour attachment; the depth written by the rasteriser is the
// whole result.
const char* kDepthFs = R"(#version 330 core
void main() {}
)";

const char* kSpriteVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() { vUv = aUv; vColor = aColor; gl_Position = uViewProj * vec4(aPos, 1.0); }
)";

// The atlas holds coverage in its red channel, so the vertex colour supplies the hue and the
// texture only scales alpha.
const char* kSpriteFs = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() {
    float a = texture(uAtlas, vUv).r;
    fragColor = vec4(vColor.rgb, vColor.a * a);
    if (fragColor.a < 0.004) discard;
}
)";

// Maps positions in screen units to clip space with the origin at the bottom left: on an 800 by
// 600 screen, (400, 150) becomes (0, -0.5).
const char* kUiVs = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec3 aShape;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
out vec3 vShape;
void main() {
    vUv = aUv; vColor = aColor; vLocal = aLocal; vShape = aShape;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// uMode 0 is plain colour, 1 multiplies by a colour texture, 2 uses the red channel as coverage.
// For r above 0, d is the signed distance to a rounded box, faded over one unit. With half size
// (50, 20) and radius 8, the point (50, 0) gives d = 0 and half alpha, while the corner (50, 20)
// gives d of about 3.3 and vanishes.
const char* kUiFs = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
in vec3 vShape;
uniform int uMode;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
    vec4 c = vColor;
    if (uMode == 1) c *= texture(uTex, vUv);
    else if (uMode == 2) c.a *= texture(uTex, vUv).r;
    float r = vShape.z;
    if (r > 0.0) {
        vec2 q = abs(vLocal) - (vShape.xy - vec2(r));
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
        c.a *= clamp(0.5 - d, 0.0, 1.0);
    }
    if (c.a < 0.002) discard;
    fragColor = c;
}
)";

// Uploaded byte for byte and read as attributes 2 to 7, so a change here must be matched in
// drawInstances and in both instanced vertex shaders.
struct Instance {
    Mat4 model;
    Vec4 color;
    Vec4 flags;  // x: lit
};

// Positions are already in world space; the camera-facing work is done on the CPU when the quads
// are built.
struct SpriteVertex {
    Vec3 pos;
    Vec2 uv;
    Vec4 color;
};

struct UiVertex {
    Vec2 pos;
    Vec2 uv;
    Vec4 color;
    // Offset from the quad's centre before rotation, so the rounded-corner test works the same on
    // a turned quad.
    Vec2 local;
    Vec3 shape;  // half size, corner radius
};

// One gathered mesh, kept until sorting has fixed its place in the instance buffer.
struct DrawItem {
    PrimitiveShape shape;
    Instance inst;
    // Distance from the camera along its forward axis, not straight-line distance; used to sort
    // the transparent list.
    float depth;
    bool castShadows;
};

constexpr int kAtlasCell = 64;
// The cell order is a contract with the particle code, which uses int(p.sprite) directly as the
// cell index, so that value must stay within 0 to 3.
constexpr int kAtlasCells = 4;

// Coverage sprites for particles: square, soft dot, star, ring.
std::vector<unsigned char> makeAtlas() {
    // One byte per texel, with the four cells side by side in an image of 256 by 64.
    std::vector<unsigned char> px(size_t(kAtlasCell * kAtlasCells) * kAtlasCell);
    for (int cell = 0; cell < kAtlasCells; ++cell)
        for (int y = 0; y < kAtlasCell; ++y)
            for (int x = 0; x < kAtlasCell; ++x) {
                // Samples at texel centres and maps the cell to -1..1, so x = 0 gives about -0.984
                // and x = 63 about 0.984, symmetric around the middle.
                const float u = (x + 0.5f) / kAtlasCell * 2 - 1, v = (y + 0.5f) / kAtlasCell * 2 - 1;
                const float r = std::sqrt(u * u + v * v);
                float a = 0;
                switch (cell) {
                    case 0: a = 1; break;
                    // Linear falloff from the centre, then smoothstep, so the dot has no visible
                    // rim or peak.
                    case 1: a = std::clamp(1 - r, 0.0f, 1.0f), a = a * a * (3 - 2 * a); break;
                    case 2: {
                        // Five points: the radius limit swings between inner and outer.
                        const float ang = std::atan2(v, u) + kPi / 2;
                        // A triangle wave that repeats five times per turn. Adding 100 keeps
                        // fmod's argument positive, since the angle can be negative and fmod keeps
                        // the sign. A fraction of 0.5 gives k = 0 and the outer limit 0.95; a
                        // fraction of 0 gives k = 1 and the inner limit 0.42.
                        const float k = std::abs(std::fmod(ang * 5 / (2 * kPi) + 100.0f, 1.0f) - 0.5f) * 2;
                        const float limit = 0.42f + 0.53f * (1 - k);
                        // A texel is 1/32 wide in these units, so the factor of 32 makes the edge
                        // fade over one texel.
                        a = std::clamp((limit - r) * kAtlasCell * 0.5f, 0.0f, 1.0f);
                        break;
                    }
                    // Full coverage at radius 0.8, falling to zero 0.125 to either side.
                    case 3: a = std::clamp(1 - std::abs(r - 0.8f) * 8, 0.0f, 1.0f); break;
                }
                // Rows span the whole atlas, not one cell: cell 2, x = 5, y = 3 lands at 3 * 256 +
                // 133 = 901.
                px[size_t(y) * kAtlasCell * kAtlasCells + size_t(cell * kAtlasCell + x)] = (unsigned char)(a * 255);
            }
    return px;
}

}  // namespace

// Owns the GL objects, so it must be created and destroyed with the display's context current.
struct Renderer::Gpu {
    // Set as the last step of init; drawing and the destructor's clean-up both depend on it.
    bool ok = false;
    ShaderProgram mesh, depth, sprite, ui;
    std::array<GLuint, kPrimitiveShapeCount> vao{}, vbo{};
    std::array<GLsizei, kPrimitiveShapeCount> vertexCount{};
    GLuint instanceBuffer = 0;
    GLuint spriteVao = 0, spriteVbo = 0, atlas = 0;
    GLuint uiVao = 0, uiVbo = 0;
    GLuint shadowFbo = 0, shadowTex = 0;
    int shadowSize = 0;
    struct UiTex {
        GLuint id = 0;
        // Revision of the pixels last uploaded; uiTexture compares it with the layer's to decide
        // on a new upload.
        unsigned long long revision = 0;
        int channels = 4;
    };
    // Keyed by texture name. Entries stay until this struct is destroyed, even if the layer no
    // longer knows the name.
    std::map<std::string, UiTex> uiTextures;

    // Scratch arrays, cleared and refilled each frame; keeping them here reuses their capacity
    // instead of allocating anew.
    std::vector<DrawItem> opaque, transparent;
    std::vector<Instance> instances;
    std::vector<SpriteVertex> sprites;
    std::vector<UiVertex> uiVerts;
    UiDrawList uiList;

    ~Gpu() {
        // A failed init returns before it creates any of the objects deleted below, so there is
        // nothing to release.
        if (!ok) return;
        glDeleteVertexArrays(kPrimitiveShapeCount, vao.data());
        glDeleteBuffers(kPrimitiveShapeCount, vbo.data());
        glDeleteBuffers(1, &instanceBuffer);
        glDeleteVertexArrays(1, &spriteVao);
        glDeleteBuffers(1, &spriteVbo);
        glDeleteTextures(1, &atlas);
        glDeleteVertexArrays(1, &uiVao);
        glDeleteBuffers(1, &uiVbo);
        if (shadowFbo) glDeleteFramebuffers(1, &shadowFbo);
        if (shadowTex) glDeleteTextures(1, &shadowTex);
        for (auto& [n, t] : uiTextures) glDeleteTextures(1, &t.id);
    }

    // Compiles the shaders before making any buffer, so a failure leaves no half-built set behind.
    // The vertex layouts recorded here must agree with the shaders' locations and with the vertex
    // structs above.
    bool init() {
        // The chain stops at the first program that fails, so the ones after it are not built at
        // all.
        if (!mesh.build(kMeshVs, kMeshFs) || !depth.build(kDepthVs, kDepthFs) || !sprite.build(kSpriteVs, kSpriteFs) ||
            !ui.build(kUiVs, kUiFs)) {
            for (ShaderProgram* p : {&mesh, &depth, &sprite, &ui})
                if (!p->error().empty()) Log::error("renderer: " + p->error());
            return false;
        }
        glGenBuffers(1, &instanceBuffer);
        glGenVertexArrays(kPrimitiveShapeCount, vao.data());
        glGenBuffers(kPrimitiveShapeCount, vbo.data());
        for (int s = 0; s < kPrimitiveShapeCount; ++s) {
            const MeshData m = MeshData::build(PrimitiveShape(s));
            // Meshes are drawn without an index buffer, so this is the count passed to the draw
            // call, three per triangle.
            vertexCount[size_t(s)] = GLsizei(m.vertices.size());
            glBindVertexArray(vao[size_t(s)]);
            glBindBuffer(GL_ARRAY_BUFFER, vbo[size_t(s)]);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m.vertices.size() * sizeof(MeshVertex)), m.vertices.data(),
                         GL_STATIC_DRAW);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), (void*)offsetof(MeshVertex, position));
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), (void*)offsetof(MeshVertex, normal));
            // Enabling and the divisor of 1 (advance once per instance) are stored in the vertex
            // array here. The pointers are left to drawInstances, because they depend on where a
            // run begins.
            for (GLuint a = 2; a <= 7; ++a) {
                glEnableVertexAttribArray(a);
                glVertexAttribDivisor(a, 1);
            }
        }
        glGenVertexArrays(1, &spriteVao);
        glGenBuffers(1, &spriteVbo);
        glBindVertexArray(spriteVao);
        glBindBuffer(GL_ARRAY_BUFFER, spriteVbo);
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
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasCell * kAtlasCells, kAtlasCell, 0, GL_RED, GL_UNSIGNED_BYTE,
                     px.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        ok = true;
        return true;
    }

    // Rebuilds the map only when the size changes, and a size of 0 or less just frees it. A
    // rebuild ends with framebuffer 0 bound, so the caller has to bind its own target afterwards.
    void ensureShadowMap(int size) {
        if (size == shadowSize) return;
        if (shadowFbo) glDeleteFramebuffers(1, &shadowFbo);
        if (shadowTex) glDeleteTextures(1, &shadowTex);
        // Zeroed so that an early return below cannot leave deleted names for the destructor.
        shadowFbo = shadowTex = 0;
        shadowSize = size;
        if (size <= 0) return;
        glGenTextures(1, &shadowTex);
        glBindTexture(GL_TEXTURE_2D, shadowTex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Makes a lookup return the result of a depth comparison instead of the depth, which
        // sampler2DShadow requires. LEQUAL gives 1 where the point is no farther from the light
        // than the stored caster.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, &shadowFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex, 0);
        // There is no colour attachment, so colour drawing and reading are switched off; otherwise
        // the framebuffer could count as incomplete.
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    // Draws runs of instances [begin, end) of one shape from the uploaded buffer.
    void drawInstances(PrimitiveShape s, size_t first, size_t count, int& calls) {
        glBindVertexArray(vao[size_t(s)]);
        // glVertexAttribPointer records whichever buffer is bound at the time, so this bind has to
        // come before the pointers below.
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        // GL 3.3 has no base-instance draw call, so a run is selected by moving the attribute
        // pointers. If an Instance takes 96 bytes, a run that starts at instance 10 reads from
        // byte 960.
        const size_t base = first * sizeof(Instance);
        for (GLuint c = 0; c < 4; ++c)
            glVertexAttribPointer(2 + c, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                  (void*)(base + offsetof(Instance, model) + c * sizeof(Vec4)));
        glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), (void*)(base + offsetof(Instance, color)));
        glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), (void*)(base + offsetof(Instance, flags)));
        glDrawArraysInstanced(GL_TRIANGLES, 0, vertexCount[size_t(s)], GLsizei(count));
        ++calls;
    }

    // Returns the GL texture for a named UI image, uploading it when its revision has changed. An
    // unknown name returns 0 and leaves channels untouched; the caller then draws the quad in
    // plain colour.
    GLuint uiTexture(const UiLayer& layer, const std::string& name, int& channels) {
        const UiLayer::StoredTexture* t = layer.texture(name);
        if (!t) return 0;
        UiTex& g = uiTextures[name];
        if (!g.id) glGenTextures(1, &g.id);
        if (g.revision != t->revision) {
            glBindTexture(GL_TEXTURE_2D, g.id);
            // Rows are tightly packed, while GL assumes 4-byte alignment by default: a one-channel
            // image 5 wide would be read as if its rows were 8 bytes long.
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            // Rows come top first; uploading them bottom first makes v run up the image.
            const size_t row = size_t(t->width) * size_t(t->channels);
            std::vector<unsigned char> flipped(t->pixels.size());
            for (int y = 0; y < t->height; ++y)
                std::copy_n(&t->pixels[size_t(t->height - 1 - y) * row], row, &flipped[size_t(y) * row]);
            // Any channel count other than 1 is uploaded as RGBA, so such images must hold four
            // bytes per pixel.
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
    // Reset by hand because the member would otherwise be destroyed only after this body, once the
    // display had been told to let go of the world.
    gpu_.reset();
    if (display_) display_->detachWorld(&world_);
}

// GL objects belong to the old display's context, so a change of display drops them and the next
// frame builds new ones. Passing null detaches and stops drawing.
void Renderer::setDisplay(Display* display) {
    if (display_ != display) {
        gpu_.reset();
        if (display_) display_->detachWorld(&world_);
    }
    display_ = display;
    if (display_) {
        // Overwrites any earlier choice, so a caller that wants a different setting must make it
        // after setDisplay.
        drawEveryFrame = !display_->headless();
        display_->attachWorld(&world_);
    }
}

void Renderer::render() {
    if (!display_ || !display_->isOpen()) return;
    // Several requests before one hook give a single frame. A request made while the display is
    // closed stays pending, because the check above returns before the flag is cleared.
    if (!drawEveryFrame && !frameRequested_) return;
    frameRequested_ = false;
    renderFrame();
}

void Renderer::renderFrame() {
    // Cleared before the early returns, so a frame that draws nothing reports zeros instead of the
    // previous frame's counts.
    stats_ = {};
    if (!display_ || !display_->isOpen()) return;
    if (!gpu_) {
        gpu_ = std::make_unique<Gpu>();
        // On failure gpu_ stays set with ok false, so the error is logged once and later frames
        // return at the check below instead of compiling again. Switching to another display
        // allows a new attempt.
        if (!gpu_->init()) {
            Log::error("renderer: GL set-up failed; nothing is drawn");
            return;
        }
    }
    Gpu& g = *gpu_;
    if (!g.ok) return;
    int& calls = stats_.drawCalls;

    const int fbw = display_->drawableWidth(), fbh = display_->drawableHeight();
    const Vec2 screen = world_.system<Screen>().size;
    Camera* cam = Camera::main(world_);
    const Vec4 bg = cam ? cam->backgroundColor : Vec4(0.78f, 0.89f, 0.97f, 1);

    // Remembered because the shadow pass binds its own framebuffer and has to come back to this
    // one, which need not be 0.
    const GLuint target = display_->framebuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, fbw, fbh);
    // glClear obeys the depth mask, so writing must be on or the old depth values would survive.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glClearColor(bg.x, bg.y, bg.z, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    if (cam) {
        // A drawable of zero height, as a minimised window may have, would otherwise divide by
        // zero.
        const float aspect = fbh > 0 ? float(fbw) / float(fbh) : 1.0f;
        const Mat4 view = cam->viewMatrix();
        const Mat4 proj = cam->projectionMatrix(aspect);
        const Mat4 viewProj = proj * view;
        const Vec3 camPos = cam->object().position();
        const Vec3 camFwd = cam->object().forward();

        // ---- gather ----
        g.opaque.clear();
        g.transparent.clear();
        for (MeshRenderer* r : world_.findComponents<MeshRenderer>()) {
            if (!r->enabled()) continue;
            // Dereferenced without a check, so sharedMaterial must return a valid material for
            // every enabled renderer.
            const Material& m = *r->sharedMaterial();
            DrawItem it;
            it.shape = r->shape;
            it.inst.model = r->object().worldMatrix();
            it.inst.color = m.color();
            it.inst.flags = Vec4(m.lit ? 1.0f : 0.0f, 0, 0, 0);
            it.castShadows = r->castShadows;
            // Column 3 of the model matrix is the object's position. With the camera at the origin
            // looking along +z, an object at (5, 0, 10) has depth 10.
            it.depth = glm::dot(Vec3(it.inst.model[3]) - camPos, camFwd);
            // Nearly invisible meshes are skipped entirely: they cast no shadow and are not
            // counted in the stats.
            if (it.inst.color.w <= 0.001f) continue;
            (m.transparent() ? g.transparent : g.opaque).push_back(it);
        }
        stats_.meshes = int(g.opaque.size() + g.transparent.size());
        stats_.transparentMeshes = int(g.transparent.size());
        // Order among opaque meshes does not matter to the depth test, so they are grouped by
        // shape to get the fewest draw calls.
        std::stable_sort(g.opaque.begin(), g.opaque.end(),
                         [](const DrawItem& a, const DrawItem& b) { return a.shape < b.shape; });
        // Blending needs far to near, so here shape grouping gives way: neighbours share a draw
        // call only if they happen to have the same shape.
        std::stable_sort(g.transparent.begin(), g.transparent.end(),
                         [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });

        // Opaque casters first (the shadow pass draws only those), then the others.
        g.instances.clear();
        // Each run is a shape with the index of its first instance and its count.
        std::vector<std::pair<PrimitiveShape, std::pair<size_t, size_t>>> runs, shadowRuns;
        // Appends instances and extends the last run while the shape stays the same. Opaque shapes
        // A, A, B give (A, 0, 2) and (B, 2, 1); a transparent B after them starts its own run (B,
        // 3, 1), since it needs other blend state. The fresh flag also keeps back() from being
        // called on an empty list.
        auto addRuns = [&](const std::vector<DrawItem>& items, bool casters, auto& out) {
            bool fresh = true;  // a run never spans two lists
            for (const DrawItem& it : items) {
                if (casters && !it.castShadows) continue;
                if (fresh || out.back().first != it.shape)
                    out.push_back({it.shape, {g.instances.size(), 0}});
                fresh = false;
                g.instances.push_back(it.inst);
                ++out.back().second.second;
            }
        };
        addRuns(g.opaque, false, runs);
        // Runs before this index are drawn opaque, those from it on with blending.
        const size_t transparentStart = runs.size();
        addRuns(g.transparent, false, runs);
        // Casters are copied a second time at the end of the buffer. A run must be contiguous, and
        // non-casters may sit between casters in the first copy.
        addRuns(g.opaque, true, shadowRuns);
        glBindBuffer(GL_ARRAY_BUFFER, g.instanceBuffer);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(g.instances.size() * sizeof(Instance)), g.instances.data(),
                     GL_STREAM_DRAW);

        // ---- light and shadow map ----
        Light* light = Light::main(world_);
        Vec3 lightDir = light ? light->direction() : glm::normalize(Vec3(0.3f, -1, 0.5f));
        // Normalising a zero vector would give NaN and spoil the lighting, so a missing direction
        // becomes straight down.
        if (glm::dot(lightDir, lightDir) < 1e-6f) lightDir = -kUp;
        lightDir = glm::normalize(lightDir);
        // A world without a light still gets a built-in warm sun and ambient, but no shadows.
        const Vec4 lightColor = light ? light->color * light->intensity : Vec4(1, 0.94f, 0.82f, 1);
        const Vec4 ambient = light ? light->ambientColor : Vec4(0.62f, 0.66f, 0.76f, 1);
        const bool shadows = light && light->shadows && shadowMapSize > 0 && !shadowRuns.empty();
        // Stays the identity without shadows; the vertex shader still multiplies by it, but
        // uShadows = 0 keeps the result from being used.
        Mat4 lightViewProj(1);
        if (shadows) {
            // Fit the light's box around the near part of the view, where shadows read.
            const float reach = std::min(cam->farClipPlane, 45.0f);
            const Mat4 slice = glm::perspectiveLH_NO(cam->fieldOfView * kDeg2Rad, aspect, cam->nearClipPlane, reach);
            const Mat4 inv = glm::inverse(slice * view);
            // lookAt fails when the up vector is parallel to the view direction, so a nearly
            // vertical light uses the forward axis instead.
            const Vec3 up = std::abs(lightDir.y) > 0.95f ? kForward : kUp;
            const Mat4 lightView = glm::lookAtLH(Vec3(0), lightDir, up);
            Vec3 lo(1e9f), hi(-1e9f);
            for (int i = 0; i < 8; ++i) {
                // The three bits of i pick a corner of the clip cube: i = 5 gives (1, -1, 1). The
                // inverse matrix takes it to world space after the division by w, and the light
                // view then measures the box. The -1..1 depth range matches the _NO projection
                // above.
                Vec4 c = inv * Vec4((i & 1) ? 1 : -1, (i & 2) ? 1 : -1, (i & 4) ? 1 : -1, 1);
                const Vec3 p = Vec3(lightView * Vec4(Vec3(c) / c.w, 1));
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
            }
            // Casters behind the view still throw shadows into it.
            lo.z -= 60;
            // Whole texels keep the shadows from crawling as the camera moves.
            const float texel = std::max(hi.x - lo.x, hi.y - lo.y) / float(shadowMapSize);
            if (texel > 0) {
                lo = Vec3(std::floor(lo.x / texel) * texel, std::floor(lo.y / texel) * texel, lo.z);
                hi = Vec3(std::ceil(hi.x / texel) * texel, std::ceil(hi.y / texel) * texel, hi.z);
            }
            lightViewProj = glm::orthoLH_NO(lo.x, hi.x, lo.y, hi.y, lo.z, hi.z) * lightView;

            g.ensureShadowMap(shadowMapSize);
            glBindFramebuffer(GL_FRAMEBUFFER, g.shadowFbo);
            glViewport(0, 0, shadowMapSize, shadowMapSize);
            glClear(GL_DEPTH_BUFFER_BIT);
            glEnable(GL_DEPTH_TEST);
            // Both sides of a triangle write depth, so open or thin shapes cast shadows whichever
            // way they face.
            glDisable(GL_CULL_FACE);
            glEnable(GL_POLYGON_OFFSET_FILL);
            // Pushes stored depths slightly away from the light, in addition to the shader's own
            // bias, to prevent speckled self-shadowing.
            glPolygonOffset(1.5f, 2.0f);
            g.depth.use();
            g.depth.set("uLightViewProj", lightViewProj);
            for (auto& [shape, range] : shadowRuns) g.drawInstances(shape, range.first, range.second, calls);
            // Left on, the offset would also shift the depths of the visible meshes.
            glDisable(GL_POLYGON_OFFSET_FILL);
            glBindFramebuffer(GL_FRAMEBUFFER, target);
            glViewport(0, 0, fbw, fbh);
        }

        // ---- meshes ----
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        // Front faces are clockwise on screen, so MeshData has to wind its triangles that way or
        // the outsides would be culled.
        glFrontFace(GL_CW);
        g.mesh.use();
        g.mesh.set("uViewProj", viewProj);
        g.mesh.set("uLightViewProj", lightViewProj);
        g.mesh.set("uLightDir", lightDir);
        g.mesh.set("uLightColor", Vec3(lightColor) * 0.62f);
        g.mesh.set("uSkyAmbient", Vec3(ambient) * 0.78f);
        g.mesh.set("uGroundAmbient", Vec3(ambient) * Vec3(0.62f, 0.58f, 0.56f));
        g.mesh.set("uShadowStrength", light ? std::clamp(light->shadowStrength, 0.0f, 1.0f) : 0.0f);
        g.mesh.set("uShadows", shadows ? 1 : 0);
        g.mesh.set("uShadowMap", 0);
        g.mesh.set("uCameraPos", camPos);
        g.mesh.set("uFogColor", Vec3(bg));
        // Fog start and end distance. A far plane of 100 gives 50 to 100, one of 1000 gives 60 to
        // 1000.
        g.mesh.set("uFog", Vec2(std::min(60.0f, cam->farClipPlane * 0.5f), cam->farClipPlane));
        glActiveTexture(GL_TEXTURE0);
        // Unit 0 stays active from here on; the sprite and UI passes bind their textures to it
        // without selecting it again.
        glBindTexture(GL_TEXTURE_2D, shadows ? g.shadowTex : 0);
        for (size_t i = 0; i < transparentStart; ++i) g.drawInstances(runs[i].first, runs[i].second.first, runs[i].second.second, calls);
        if (transparentStart < runs.size()) {
            glEnable(GL_BLEND);
            // Colour blends as usual, but alpha accumulates as coverage: a source alpha of 0.5
            // over 1 stays 1, where plain SRC_ALPHA would drop it to 0.75 and make the target
            // see-through.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            // Transparent meshes are still hidden by opaque ones, but do not write depth and so
            // cannot cut out what is blended after them.
            glDepthMask(GL_FALSE);
            for (size_t i = transparentStart; i < runs.size(); ++i)
                g.drawInstances(runs[i].first, runs[i].second.first, runs[i].second.second, calls);
        }

        // ---- lines and particles: camera-facing sprites ----
        g.sprites.clear();
        const Vec3 camRight = cam->object().right(), camUp = cam->object().up();
        const float cellU = 1.0f / kAtlasCells;
        // Takes four corners in order around the quad and emits two triangles that share the
        // diagonal from 0 to 2. For cell 2 the u range is 0.505 to 0.745, about 1.3 texels inside
        // the cell on each side.
        auto pushQuad = [&](const Vec3 c[4], int cell, const Vec4& col) {
            // Inset keeps bilinear sampling inside the cell.
            const float u0 = (cell + 0.02f) * cellU, u1 = (cell + 0.98f) * cellU;
            const Vec2 uv[4] = {{u0, 0.02f}, {u1, 0.02f}, {u1, 0.98f}, {u0, 0.98f}};
            const int idx[6] = {0, 1, 2, 0, 2, 3};
            for (int k : idx) g.sprites.push_back({c[k], uv[k], col});
        };
        for (LineRenderer* l : world_.findComponents<LineRenderer>()) {
            if (!l->enabled() || l->color.w <= 0) continue;
            const auto pts = l->worldPositions();
            // Written as i + 1 < size so that an empty list does not wrap around, as size() - 1
            // would.
            for (size_t i = 0; i + 1 < pts.size(); ++i) {
                const Vec3 a = pts[i], b = pts[i + 1];
                const Vec3 d = b - a;
                if (glm::dot(d, d) < 1e-10f) continue;
                // Perpendicular to both the segment and the line of sight to its middle, so the
                // flat ribbon shows its full width to the camera.
                Vec3 side = glm::cross(d, (a + b) * 0.5f - camPos);
                // A segment pointing straight at the camera has no such perpendicular, and
                // normalising the zero result would give NaN.
                if (glm::dot(side, side) < 1e-10f) side = camRight;
                side = glm::normalize(side) * (l->width * 0.5f);
                const Vec3 c[4] = {a - side, b - side, b + side, a + side};
                pushQuad(c, 0, l->color);
            }
        }
        struct Sprite {
            Vec3 pos;
            float depth;
            // Points into what particles() returns, so that storage must stay unchanged until the
            // quads below are built.
            const Particle* p;
        };
        std::vector<Sprite> parts;
        for (Effect* e : world_.findComponents<Effect>()) {
            if (!e->enabled()) continue;
            const Vec3 origin = e->object().position();
            for (const Particle& p : e->particles()) {
                // Local particles follow the object's position only; its rotation and scale are
                // not applied.
                const Vec3 pos = p.local ? origin + p.position : p.position;
                parts.push_back({pos, glm::dot(pos - camPos, camFwd), &p});
            }
        }
        // Particles are sorted across effects so that overlapping ones blend correctly. Lines are
        // not part of this and are drawn before them, in the order they were found.
        std::sort(parts.begin(), parts.end(), [](const Sprite& a, const Sprite& b) { return a.depth > b.depth; });
        for (const Sprite& s : parts) {
            const Particle& p = *s.p;
            // Fraction of life used, from 0 to 1; the small minimum avoids dividing by a zero
            // lifetime.
            const float t = std::clamp(p.age / std::max(p.life, 1e-4f), 0.0f, 1.0f);
            // Half extents: size 2 with growth 3 at half-life gives 2 * 2 * 0.5 = 2.
            const Vec2 size = p.size * lerp(1.0f, p.growth, t) * 0.5f;
            // Squaring t holds the starting colour longer: at half-life only a quarter of the
            // change has happened.
            const Vec4 col = glm::mix(p.color, p.endColor, t * t);
            const float a = p.rotation * kDeg2Rad, ca = std::cos(a), sa = std::sin(a);
            const Vec3 rx = (camRight * ca + camUp * sa) * size.x, ry = (-camRight * sa + camUp * ca) * size.y;
            const Vec3 c[4] = {s.pos - rx - ry, s.pos + rx - ry, s.pos + rx + ry, s.pos - rx + ry};
            pushQuad(c, int(p.sprite), col);
        }
        stats_.particles = int(parts.size());
        if (!g.sprites.empty()) {
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
            // Ribbon corners can wind either way depending on the view, so culling would make some
            // segments vanish.
            glDisable(GL_CULL_FACE);
            g.sprite.use();
            g.sprite.set("uViewProj", viewProj);
            g.sprite.set("uAtlas", 0);
            glBindTexture(GL_TEXTURE_2D, g.atlas);
            glBindVertexArray(g.spriteVao);
            glBindBuffer(GL_ARRAY_BUFFER, g.spriteVbo);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(g.sprites.size() * sizeof(SpriteVertex)), g.sprites.data(),
                         GL_STREAM_DRAW);
            glDrawArrays(GL_TRIANGLES, 0, GLsizei(g.sprites.size()));
            ++calls;
        }
    }

    // ---- UI on top ----
    if (UiLayer* layer = world_.findSystem<UiLayer>()) {
        layer->collect(g.uiList);
        stats_.uiQuads = int(g.uiList.quads.size());
        if (!g.uiList.quads.empty()) {
            // Quads cover each other purely by list order, the later one on top.
            glDisable(GL_DEPTH_TEST);
            glDisable(GL_CULL_FACE);
            glDepthMask(GL_FALSE);
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            g.ui.use();
            g.ui.set("uScreen", screen);
            g.ui.set("uTex", 0);
            glBindVertexArray(g.uiVao);
            glBindBuffer(GL_ARRAY_BUFFER, g.uiVbo);
            // One draw per run of quads with the same texture.
            size_t i = 0;
            const auto& qs = g.uiList.quads;
            // i marks the start of a run and j its end. Only neighbours are merged, because
            // regrouping by texture would change which quad lies on top. The first quad always
            // matches itself, so each pass moves forward.
            while (i < qs.size()) {
                size_t j = i;
                g.uiVerts.clear();
                while (j < qs.size() && qs[j].texture == qs[i].texture) {
                    const UiQuad& q = qs[j++];
                    // The absolute value keeps the half size positive even when min and max are
                    // swapped.
                    const Vec2 c = (q.min + q.max) * 0.5f, h = glm::abs(q.max - q.min) * 0.5f;
                    // A radius beyond half the shorter side would break the distance formula: a
                    // 100 by 30 quad with radius 40 is held to 15.
                    const float r = std::min(q.cornerRadius, std::min(h.x, h.y));
                    const float a = q.rotation * kDeg2Rad, ca = std::cos(a), sa = std::sin(a);
                    const Vec2 local[4] = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
                    const Vec2 uv[4] = {q.uvMin, {q.uvMax.x, q.uvMin.y}, q.uvMax, {q.uvMin.x, q.uvMax.y}};
                    const int idx[6] = {0, 1, 2, 0, 2, 3};
                    for (int k : idx) {
                        const Vec2 l = local[k];
                        // Rotates about the quad's centre, counter-clockwise as y runs up: at 90
                        // degrees the offset (10, 0) becomes (0, 10).
                        const Vec2 p = c + Vec2(l.x * ca - l.y * sa, l.x * sa + l.y * ca);
                        g.uiVerts.push_back({p, uv[k], q.color, l, Vec3(h, r)});
                    }
                }
                int channels = 4;
                const GLuint tex = qs[i].texture.empty() ? 0 : g.uiTexture(*layer, qs[i].texture, channels);
                // Chosen per run, since one-channel images act as masks tinted by the quad's
                // colour and others bring their own colour.
                g.ui.set("uMode", tex ? (channels == 1 ? 2 : 1) : 0);
                glBindTexture(GL_TEXTURE_2D, tex);
                glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(g.uiVerts.size() * sizeof(UiVertex)), g.uiVerts.data(),
                             GL_STREAM_DRAW);
                glDrawArrays(GL_TRIANGLES, 0, GLsizei(g.uiVerts.size()));
                ++calls;
                i = j;
            }
        }
    }
    // Puts back neutral state so that GL code running after this frame does not inherit blending
    // or a disabled depth mask.
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

}  // namespace engine
