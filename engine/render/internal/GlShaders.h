#pragma once
// GLSL sources of the GL renderer. Written as #version 330 core but kept to what OpenGL ES 3.0 has
// (explicit attribute locations, no uniform locations or bindings, precision statements), so the
// phone build only swaps the version line.

#include <string>
#include <string_view>

namespace engine::render::shaders {

// Meshes, instanced: the model matrix comes per instance in attributes 4..7. Lighting is worked out
// per vertex (exact for the flat faces most pieces are made of) and only the shadow lookup, the texture
// and the fog run per pixel: a software rasteriser at 1280x720 on two cores has little to spare. For
// the same reason the vertex stage hands on as few values as it can (each costs every pixel), and the
// renderer builds one program per fog mode, shadow setting and texture or none (MeshDefines) rather
// than branching on uniforms, which a software rasteriser evaluates on both sides.
inline constexpr const char* kMeshVertex = R"(#version 330 core
precision highp float;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
uniform mat4 uView;
uniform mat4 uProjection;
uniform mat4 uShadowMatrix;
uniform vec4 uUvTransform;          // scale xy, offset zw
uniform float uShadowNormalOffset;  // metres: lookups start off the surface, so it does not shadow itself
uniform vec4 uColor;
uniform float uLit;
uniform float uSpecular;
uniform float uShininess;
uniform float uShadowStrength;
uniform vec3 uToLight;              // world direction towards the sun
uniform vec3 uLightColor;           // colour times intensity
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCameraPos;
out vec3 vViewPos;
#ifdef TEXTURED
out vec2 vUv;
#endif
out vec4 vSunlit;     // rgb: colour and light of the surface in full sun (to be multiplied by the texture); a: alpha
out float vSpecular;  // strength of the sun's highlight (of the light's colour), gone in shadow
#ifdef SHADOWS
out vec3 vShadowed;   // what a shadow takes away of vSunlit.rgb
out vec3 vShadowPos;  // shadow-map coordinates and the depth to compare, bias applied
#endif
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // The normal matrix (the inverse transposed) up to a scale that normalize drops: the cofactors,
    // a third of the work of inverse() per vertex. A mirrored piece (negative determinant) flips
    // them, as the inverse would.
    mat3 m = mat3(model);
    mat3 cofactors = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    vec3 n = normalize(cofactors * aNormal);
    if (dot(m[0], cofactors[0]) < 0.0) n = -n;
#ifdef TEXTURED
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
#endif
    vec4 surface = uColor * aColor;
    vec3 ambient = vec3(1.0), direct = vec3(0.0);
    float bias = 0.0;
    vSpecular = 0.0;
    if (uLit > 0.5) {
        vec3 l = normalize(uToLight);
        float ndl = dot(n, l);
        ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
        direct = uLightColor * max(ndl, 0.0);
        vec3 h = normalize(l + normalize(uCameraPos - world.xyz));
        if (ndl > 0.0 && uSpecular > 0.0) vSpecular = uSpecular * pow(max(dot(n, h), 0.0), uShininess);
        bias = 0.0002 + 0.0006 * (1.0 - clamp(ndl, 0.0, 1.0));
    }
    vSunlit = vec4(surface.rgb * (ambient + direct), surface.a);
#ifdef SHADOWS
    vShadowed = surface.rgb * direct * uShadowStrength;
    // The sun's projection is orthographic (w = 1), so texture space is an affine map of clip space
    // and can be worked out here.
    vec3 s = (uShadowMatrix * (world + vec4(n * uShadowNormalOffset, 0.0))).xyz * 0.5 + 0.5;
    vShadowPos = vec3(s.xy, s.z - bias);
#endif
    vec4 view = uView * world;
    vViewPos = view.xyz;
    gl_Position = uProjection * view;
}
)";

inline constexpr const char* kMeshFragment = R"(#version 330 core
precision highp float;
precision highp sampler2DShadow;
#ifndef FOG
#define FOG 0
#endif
in vec3 vViewPos;
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uTexture;
#endif
in vec4 vSunlit;
in float vSpecular;
#ifdef SHADOWS
in vec3 vShadowed;
in vec3 vShadowPos;
uniform sampler2DShadow uShadowMap;
#endif
uniform vec3 uLightColor;
uniform vec3 uEmission;
uniform vec4 uFogColor;
uniform vec4 uFog;  // linear: scale and offset of the distance (factor = d * x + y); exponential: density in z
out vec4 fragColor;

float FogFactor(float d) {
#if FOG == 1
    return clamp(d * uFog.x + uFog.y, 0.0, 1.0);
#elif FOG == 2
    return exp(-uFog.z * d);
#elif FOG == 3
    float e = uFog.z * d;
    return exp(-e * e);
#else
    return 1.0;
#endif
}

void main() {
#ifdef TEXTURED
    vec4 texel = texture(uTexture, vUv);
#else
    const vec4 texel = vec4(1.0);
#endif
#ifdef SHADOWS
    // One compare tap (bilinear, blending the 2x2 nearest comparisons, when soft shadows are on),
    // faded out towards the rim of the shadowed square instead of cut off.
    float lit = texture(uShadowMap, vShadowPos);
    vec2 edge = abs(vShadowPos.xy - 0.5) * 2.0;
    float shadow = mix(lit, 1.0, smoothstep(0.8, 1.0, max(max(edge.x, edge.y), vShadowPos.z)));
    vec3 color = texel.rgb * (vSunlit.rgb - vShadowed * (1.0 - shadow)) + uLightColor * (vSpecular * shadow) + uEmission;
#else
    vec3 color = texel.rgb * vSunlit.rgb + uLightColor * vSpecular + uEmission;
#endif
#if FOG != 0
    color = mix(uFogColor.rgb, color, FogFactor(length(vViewPos)));
#endif
    fragColor = vec4(color, texel.a * vSunlit.a);
}
)";

// The lines MeshVertex and MeshFragment are built with, after the version line: a fog mode (0 off,
// 1 linear, 2 exponential, 3 exponential squared), whether the sun's shadow map is read and whether
// the surface has a texture.
inline std::string MeshDefines(int fogMode, bool shadows, bool textured) {
    return "#define FOG " + std::to_string(fogMode) + "\n" + (shadows ? "#define SHADOWS\n" : "") +
           (textured ? "#define TEXTURED\n" : "");
}

// `source` for an OpenGL ES 3 context: the ES version line in place of the core one.
inline std::string AsGlslEs(const char* source) {
    std::string s(source);
    constexpr std::string_view core = "#version 330 core";
    if (s.starts_with(core)) s.replace(0, core.size(), "#version 300 es");
    return s;
}

// `source` with `defines` inserted after its version line.
inline std::string WithDefines(const char* source, const std::string& defines) {
    std::string s(source);
    s.insert(s.find('\n') + 1, defines);
    return s;
}

inline constexpr const char* kShadowVertex = R"(#version 330 core
precision highp float;
layout(location = 0) in vec3 aPosition;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
uniform mat4 uLightViewProjection;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    gl_Position = uLightViewProjection * model * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kShadowFragment = R"(#version 330 core
precision mediump float;
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// Sky: a dome around the camera at the far plane (z = w), coloured per vertex, so the gradient costs
// almost nothing per pixel on a software rasteriser. The sun is a small additive card on top.
inline constexpr const char* kSkyVertex = R"(#version 330 core
precision highp float;
layout(location = 0) in vec3 aPosition;
uniform mat4 uViewRotationProjection;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform float uSharpness;
uniform vec4 uFogColor;
uniform float uFogOn;
out vec3 vColor;
void main() {
    vec3 d = normalize(aPosition);
    float y = d.y;
    vec3 c;
    if (y >= 0.0) {
        c = mix(uHorizon, uTop, pow(clamp(y, 0.0, 1.0), 1.0 / uSharpness));
    } else {
        c = mix(uHorizon, uBottom, clamp(-y * uSharpness * 2.0, 0.0, 1.0));
    }
    // Fogged geometry fades into this band, so the far track melts into the horizon.
    if (uFogOn > 0.5) c = mix(c, uFogColor.rgb, 1.0 - smoothstep(0.0, 0.25, y));
    vColor = c;
    vec4 p = uViewRotationProjection * vec4(aPosition, 1.0);
    gl_Position = p.xyww;
}
)";

inline constexpr const char* kSkyFragment = R"(#version 330 core
precision mediump float;
in vec3 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
)";

inline constexpr const char* kSunVertex = R"(#version 330 core
precision highp float;
uniform mat4 uViewRotationProjection;
uniform vec3 uToSun;
uniform float uHalfSize;
out vec2 vLocal;
void main() {
    vec2 corner = vec2(float((gl_VertexID & 1) * 2 - 1), float((gl_VertexID >> 1) * 2 - 1));
    vec3 d = normalize(uToSun);
    vec3 right = normalize(cross(abs(d.y) > 0.99 ? vec3(0.0, 0.0, 1.0) : vec3(0.0, 1.0, 0.0), d));
    vec3 up = cross(d, right);
    vLocal = corner;
    vec4 p = uViewRotationProjection * vec4(d + (right * corner.x + up * corner.y) * uHalfSize, 1.0);
    gl_Position = p.xyww;
}
)";

inline constexpr const char* kSunFragment = R"(#version 330 core
precision mediump float;
in vec2 vLocal;
uniform vec3 uSunColor;
uniform float uDiscShare;  // disc radius as a share of the card's half size
out vec4 fragColor;
void main() {
    float r = length(vLocal);
    float disc = 1.0 - smoothstep(uDiscShare * 0.85, uDiscShare, r);
    float glow = max(1.0 - r, 0.0);
    glow = glow * glow * glow * 0.45;
    fragColor = vec4(uSunColor * (disc + glow), 1.0);
}
)";

// Particles and UI quads: position, uv, colour; unlit.
inline constexpr const char* kParticleVertex = R"(#version 330 core
precision highp float;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uView;
uniform mat4 uProjection;
out vec4 vColor;
out vec3 vViewPos;
void main() {
    vec4 view = uView * vec4(aPosition, 1.0);
    vViewPos = view.xyz;
    vColor = aColor;
    gl_Position = uProjection * view;
}
)";

inline constexpr const char* kParticleFragment = R"(#version 330 core
precision highp float;
in vec4 vColor;
in vec3 vViewPos;
uniform vec4 uFogColor;
uniform vec4 uFog;
out vec4 fragColor;
void main() {
    float f = 1.0;
    float d = length(vViewPos);
    if (uFog.x > 0.5 && uFog.x < 1.5) f = clamp((uFog.z - d) / max(uFog.z - uFog.y, 1e-4), 0.0, 1.0);
    else if (uFog.x > 1.5 && uFog.x < 2.5) f = exp(-uFog.w * d);
    else if (uFog.x > 2.5) f = exp(-(uFog.w * d) * (uFog.w * d));
    fragColor = vec4(mix(uFogColor.rgb, vColor.rgb, f), vColor.a);
}
)";

inline constexpr const char* kUiVertex = R"(#version 330 core
precision highp float;
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    vec2 ndc = vec2(aPosition.x / uScreenSize.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreenSize.y * 2.0);
    gl_Position = vec4(ndc, 0.0, 1.0);
}
)";

inline constexpr const char* kUiFragment = R"(#version 330 core
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * vColor; }
)";

// The scene drawn smaller, over the whole window: a strip of two triangles, no vertex data.
inline constexpr const char* kUpscaleVertex = R"(#version 330 core
precision highp float;
out vec2 vUv;
void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1));
    vUv = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* kUpscaleFragment = R"(#version 330 core
precision mediump float;
in vec2 vUv;
uniform sampler2D uScene;
out vec4 fragColor;
void main() { fragColor = texture(uScene, vUv); }
)";

}  // namespace engine::render::shaders
