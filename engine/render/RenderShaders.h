/*
 * Holds the GLSL text for meshes, shadow depth, sprites and UI. The mesh pair has no version line
 * of its own and compiles only behind a header from kMeshHeader, while the other pairs are
 * complete as they stand. Input locations, uniform names and the meaning of the packed vectors
 * form a contract with the vertex layouts and uniform calls in Renderer.cpp, so a change on one
 * side needs the same change on the other.
 */
#pragma once
// The renderer's GLSL programs (OpenGL 3.3 core): lit instanced meshes with a shadow map,
// the shadow depth pass, camera-facing sprites of lines and particles, and UI quads with
// rounded corners.
#include <string>

namespace engine::shaders {

// The mesh programs are built from one source: with FINISH 0 (none of the finish's work)
// for plain surfaces, and with FINISH 1 once per pattern (PATTERN its number) for the
// rest, so a pixel pays only for its own pattern: a software renderer runs every branch
// a shader has. kMeshHeader(pattern) goes before each; pattern -1 is the plain one.
inline std::string kMeshHeader(int pattern) {
    // A GLSL version line has to come before the code, which is why it sits in this header.
    // Pattern 0 still switches the finish on: it gives edge shading without a pattern, which the
    // plain program leaves out.
    return pattern < 0 ? "#version 330 core\n#define FINISH 0\n#define PATTERN 0\n"
                       : "#version 330 core\n#define FINISH 1\n#define PATTERN " + std::to_string(pattern) + "\n";
}

// Locations 0 and 1 come from the shape's vertices, 2 to 8 from the instance, with the model
// matrix passed as four columns. Normals go through the inverse transpose so that they stay
// perpendicular to faces under uneven scale. The lengths of the columns give the object's scale: a
// unit box scaled to 2 along x gets vObj.x from -1 to 1 and vHalf.x of 1. The shadow lookup starts
// 0.03 off the surface along its normal, which keeps a face from shading itself.
inline constexpr const char* kMeshVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iM0;
layout(location = 3) in vec4 iM1;
layout(location = 4) in vec4 iM2;
layout(location = 5) in vec4 iM3;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iFlags;
layout(location = 8) in vec4 iPattern;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
out vec3 vNormal;
out vec4 vColor;
out vec4 vShadow;
out vec3 vWorld;
flat out float vLit;
#if FINISH
out vec3 vObj;
flat out vec3 vObjNormal;
flat out vec3 vHalf;
flat out vec4 vFlags;
flat out vec3 vPatternColor;
#endif
void main() {
    mat4 m = mat4(iM0, iM1, iM2, iM3);
    vec4 w = m * vec4(aPos, 1.0);
    vNormal = transpose(inverse(mat3(m))) * aNormal;
    vColor = iColor;
    vLit = iFlags.x;
#if FINISH
    vFlags = iFlags;
    vPatternColor = iPattern.rgb;
    // Patterns and corner shading live in the object's own frame, in metres of its
    // scaled size, so they neither swim nor stretch.
    vec3 s = vec3(length(iM0.xyz), length(iM1.xyz), length(iM2.xyz));
    vObj = aPos * s;
    vHalf = 0.5 * s;
    vObjNormal = aNormal;
#endif
    vWorld = w.xyz;
    vShadow = uLightViewProj * vec4(w.xyz + normalize(vNormal) * 0.03, 1.0);
    gl_Position = uViewProj * w;
}
)";

// The dominant axis of the object-space normal picks the plane for uv, with y winning ties. Tiles
// of scale 0.25 at uv (0.3, 0.1) give q (1.2, 0.4) and cell (1, 0), whose odd sum takes the second
// colour. Points outside the shadow map count as lit, and a strength of 0.5 lets half the sun into
// full shadow. Edge shading runs from 0.6 at a face's edge to 1 at vFlags.w inside it. Fog stops
// at 85 per cent, so distant shapes never vanish wholly. The 1/32 in noise() must match
// kNoiseCells.
inline constexpr const char* kMeshFs = R"(
in vec3 vNormal;
in vec4 vColor;
in vec4 vShadow;
in vec3 vWorld;
flat in float vLit;
#if FINISH
in vec3 vObj;
flat in vec3 vObjNormal;
flat in vec3 vHalf;
flat in vec4 vFlags;
flat in vec3 vPatternColor;
#endif
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform float uShadowStrength;
uniform int uShadows;
uniform int uShadowSoft;
uniform sampler2DShadow uShadowMap;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform vec2 uFog;
uniform vec2 uGroundShade;
out vec4 fragColor;
float shadowAt() {
    if (uShadows == 0) return 1.0;
    vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float z = p.z - 0.0015;
    // Low: one filtered tap (a 2x2 compare), the fill a software renderer can spare.
    if (uShadowSoft == 0) return texture(uShadowMap, vec3(p.xy, z));
    // Four filtered taps (each already a 2x2 compare) soften the edge about as nine
    // plain ones did, for less than half the fill on a software renderer.
    vec2 d = 0.75 / vec2(textureSize(uShadowMap, 0));
    float s = texture(uShadowMap, vec3(p.xy + vec2(-d.x, -d.y), z)) + texture(uShadowMap, vec3(p.xy + vec2(d.x, -d.y), z)) +
              texture(uShadowMap, vec3(p.xy + vec2(-d.x, d.y), z)) + texture(uShadowMap, vec3(p.xy + vec2(d.x, d.y), z));
    return s * 0.25;
}
#if FINISH
// Arithmetic only: a sine costs a software renderer a long polynomial per call.
float hash(vec2 p) {
    vec3 q = fract(vec3(p.xyx) * 0.1031);
    q += dot(q, q.yzx + 33.33);
    return fract((q.x + q.y) * q.z);
}
// Smooth value noise of lattice step 1, from the renderer's tiling noise texture: one
// filtered fetch instead of four hashes, and its mipmaps fade it out with distance.
uniform sampler2D uNoise;
float noise(vec2 p) { return texture(uNoise, p * (1.0 / 32.0)).r; }
// 1 on a line of half width w (pattern units) round the cell edges of q, filtered by
// the pixel's footprint so far lines fade instead of flickering.
float gridLine(vec2 q, float w) {
    vec2 f = abs(fract(q) - 0.5);
    vec2 fw = max(fwidth(q), vec2(1e-4));
    vec2 l = smoothstep(0.5 - w - fw, 0.5 - w + fw, f);
    return max(l.x, l.y);
}
// Fades detail out where a pixel covers more than about a cell of it.
float detail(vec2 q) { return clamp(1.5 - 2.0 * max(fwidth(q.x), fwidth(q.y)), 0.0, 1.0); }
// The surface colour with the material's pattern: uv are metres in the face's plane, v
// along the object's y on upright faces and along z on level ones.
vec3 pattern(vec3 c1, vec2 uv, vec2 halfSize) {
    const int kind = PATTERN;
    float k = max(vFlags.z, 0.01);
    vec3 c2 = vPatternColor;
    if (kind == 1) {  // wood: planks along v, ends staggered row by row, a faint grain
        vec2 q = uv / k;
        float row = floor(q.x);
        float along = q.y / 6.0 + hash(vec2(row, 3.0));
        float plank = floor(along);
        vec3 c = mix(c1, c2, 0.25 + 0.5 * hash(vec2(row, plank)));
        float grain = noise(vec2(q.x * 9.0, q.y * 0.6));
        c *= 0.93 + 0.12 * grain;
        float seam = max(gridLine(vec2(q.x, 0.5), 0.035), gridLine(vec2(0.5, along), 0.006));
        return mix(c, c * 0.55, seam);
    }
    if (kind == 2) {  // carpet: a field with a diamond lattice inside a border of the second colour
        float e = min(halfSize.x - abs(uv.x), halfSize.y - abs(uv.y));
        vec2 q = uv / k;
        vec2 d = abs(fract(vec2(q.x + q.y, q.x - q.y) * 0.5) - 0.5);
        float lattice = smoothstep(0.06, 0.02, min(d.x, d.y)) * detail(q);
        vec3 c = mix(c1, mix(c1, c2, 0.6), lattice);
        float band = smoothstep(0.1, 0.12, e) * (1.0 - smoothstep(0.26, 0.28, e));
        c = mix(c, c2, band);
        return c * (0.94 + 0.1 * noise(uv * 14.0));
    }
    if (kind == 3) {  // tiles: a checker with grout lines
        vec2 q = uv / k;
        vec2 cell = floor(q);
        vec3 c = mod(cell.x + cell.y, 2.0) < 0.5 ? c1 : c2;
        c *= 0.96 + 0.06 * hash(cell);
        return mix(c, mix(c1, c2, 0.5) * 0.7 + 0.25, gridLine(q, 0.03));
    }
    if (kind == 4) {  // stripes across u (wallpaper, awnings)
        float q = uv.x / k;
        float fw = max(fwidth(q), 1e-4);
        float s = smoothstep(0.25 - fw, 0.25 + fw, abs(fract(q) - 0.5));
        return mix(c1, c2, s);
    }
    if (kind == 5) {  // grass: mown bands across v and a soft mottle
        float q = uv.y / k;
        float fw = max(fwidth(q), 1e-4);
        float band = smoothstep(0.25 - fw, 0.25 + fw, abs(fract(q) - 0.5));
        float n = noise(uv * 1.3);
        return mix(c1, c2, band * 0.85) * (0.9 + 0.2 * n);
    }
    if (kind == 6) {  // noise: sand, snow, earth
        vec2 q = uv / k;
        float n = noise(q);
        return mix(c1, c2, smoothstep(0.3, 0.75, n));
    }
    if (kind == 7) {  // bricks in running bond, the second colour the mortar
        vec2 q = uv / vec2(k, k * 0.5);
        q.x += mod(floor(q.y), 2.0) * 0.5;
        vec3 c = c1 * (0.9 + 0.18 * hash(floor(q)));
        return mix(c, c2, gridLine(q, 0.05));
    }
    return c1;
}
#endif
void main() {
    vec3 base = vColor.rgb;
    float shade = 1.0;
#if FINISH
    vec3 an = abs(vObjNormal);
    vec2 uv, halfSize;
    if (an.y >= an.x && an.y >= an.z) {
        uv = vObj.xz;
        halfSize = vHalf.xz;
    } else if (an.x >= an.z) {
        uv = vObj.zy;
        halfSize = vHalf.zy;
    } else {
        uv = vObj.xy;
        halfSize = vHalf.xy;
    }
    if (PATTERN > 0) base = pattern(base, uv, halfSize);
    // Corners: a face darkens softly towards its edges, where it meets the next one.
    if (vFlags.w > 0.0) {
        float e = min(halfSize.x - abs(uv.x), halfSize.y - abs(uv.y));
        shade *= mix(0.6, 1.0, smoothstep(0.0, vFlags.w, e));
    }
#endif
    vec3 c = base;
    if (vLit > 0.5) {
        vec3 n = normalize(vNormal);
        // Contact: what stands on the ground darkens towards its foot.
        if (uGroundShade.y > 0.0)
            shade *= mix(1.0, mix(0.68, 1.0, smoothstep(0.0, uGroundShade.y, vWorld.y - uGroundShade.x)),
                         1.0 - max(n.y, 0.0));
        float ndl = max(dot(n, -uLightDir), 0.0);
        // A face turned from the light has no sun to shade.
        float sun = ndl > 0.0 ? ndl * mix(1.0, shadowAt(), uShadowStrength) : 0.0;
        vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
        c = base * (ambient + uLightColor * sun) * shade;
    } else {
        c = base * shade;
    }
    float d = distance(vWorld, uCameraPos);
    float f = clamp((d - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    fragColor = vec4(mix(c, uFogColor, f * 0.85), vColor.a);
}
)";

// Uses the same attribute locations as the mesh program, so the same vertex arrays and instance
// pointers serve both. The normal, colour, flags and pattern are enabled there too but not read
// here.
inline constexpr const char* kDepthVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec4 iM0;
layout(location = 3) in vec4 iM1;
layout(location = 4) in vec4 iM2;
layout(location = 5) in vec4 iM3;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * mat4(iM0, iM1, iM2, iM3) * vec4(aPos, 1.0); }
)";

// Empty because the depth value is written without any shader output, and the shadow framebuffer
// has no colour attachment.
inline constexpr const char* kDepthFs = R"(#version 330 core
void main() {}
)";

// Positions arrive in world space, already turned towards the camera by effectsPass, so there is
// no model matrix.
inline constexpr const char* kSpriteVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() { vUv = aUv; vColor = aColor; gl_Position = uViewProj * vec4(aPos, 1.0); }
)";

// The atlas holds coverage in its red channel, which scales the vertex's alpha; the colour comes
// from the vertex alone. Pixels that would be all but invisible are dropped before blending.
inline constexpr const char* kSpriteFs = R"(#version 330 core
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

// Maps 0 to uScreen onto -1 to 1: on a 1280 x 720 screen the point (640, 360) lands at the centre,
// and y grows upwards. vLocal and vShape pass through for the corner rounding.
inline constexpr const char* kUiVs = R"(#version 330 core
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

// Mode 0 draws the plain colour, 1 multiplies by the texture, and 2 takes the texture's red
// channel as coverage, as a one-channel image needs. With a radius, d is the signed distance to
// the rounded outline, negative inside. For half size (50, 20) and radius 10, the middle of the
// right edge gives q (10, -10), d 0 and half the alpha, while the corner itself gives q (10, 10),
// d about 4.1 and none. The ramp is one unit wide, which smooths the edge. A radius of 0 skips all
// this and keeps hard edges.
inline constexpr const char* kUiFs = R"(#version 330 core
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

}  // namespace engine::shaders
