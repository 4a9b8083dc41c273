#pragma once
// The renderer's GLSL programs (OpenGL 3.3 core): lit instanced meshes with a shadow map,
// the shadow depth pass, camera-facing sprites of lines and particles, and UI quads with
// rounded corners.
namespace engine::shaders {

inline constexpr const char* kMeshVs = R"(#version 330 core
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

inline constexpr const char* kMeshFs = R"(#version 330 core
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
    // Four filtered taps (each already a 2x2 compare) soften the edge about as nine
    // plain ones did, for less than half the fill on a software renderer.
    vec2 d = 0.75 / vec2(textureSize(uShadowMap, 0));
    float z = p.z - 0.0015;
    float s = texture(uShadowMap, vec3(p.xy + vec2(-d.x, -d.y), z)) + texture(uShadowMap, vec3(p.xy + vec2(d.x, -d.y), z)) +
              texture(uShadowMap, vec3(p.xy + vec2(-d.x, d.y), z)) + texture(uShadowMap, vec3(p.xy + vec2(d.x, d.y), z));
    return s * 0.25;
}
void main() {
    vec3 base = vColor.rgb;
    vec3 c = base;
    if (vLit > 0.5) {
        vec3 n = normalize(vNormal);
        float ndl = max(dot(n, -uLightDir), 0.0);
        // A face turned from the light has no sun to shade.
        float sun = ndl > 0.0 ? ndl * mix(1.0, shadowAt(), uShadowStrength) : 0.0;
        vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
        c = base * (ambient + uLightColor * sun);
    }
    float d = distance(vWorld, uCameraPos);
    float f = clamp((d - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    fragColor = vec4(mix(c, uFogColor, f * 0.85), vColor.a);
}
)";

inline constexpr const char* kDepthVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec4 iM0;
layout(location = 3) in vec4 iM1;
layout(location = 4) in vec4 iM2;
layout(location = 5) in vec4 iM3;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * mat4(iM0, iM1, iM2, iM3) * vec4(aPos, 1.0); }
)";

inline constexpr const char* kDepthFs = R"(#version 330 core
void main() {}
)";

inline constexpr const char* kSpriteVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() { vUv = aUv; vColor = aColor; gl_Position = uViewProj * vec4(aPos, 1.0); }
)";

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
