/*
 * Supplies the GLSL bodies for drawing lit and unlit surfaces, writing the shadow map's depth,
 * drawing screen quads, and a final pass that scales or smooths the frame. The surface and quad
 * stages call toLinear, toSrgb or softClip without defining them, so kColorFunctions has to come
 * before them in the assembled source. Vertex colours turn linear in the vertex stage, are
 * multiplied as linear light, and are encoded again at the fragment's end; the smoothing pass
 * reads that encoded frame and converts nothing. RECEIVE 1 needs LIT 1, because the shadow code
 * uses the normal n and the factor facing, which exist only under LIT.
 */
#pragma once
// Shader sources in the shared dialect (GLSL ES 3.00 style); the renderer puts the version line
// ("#version 330 core" or "#version 300 es" with precisions) in front.

namespace tv::shaders {

// Colour conversions between sRGB-encoded values and linear light.
inline constexpr const char* kColorFunctions = R"(
vec3 toLinear(vec3 c) { return mix(c / 12.92, pow((c + 0.055) / 1.055, vec3(2.4)), step(0.04045, c)); }
vec3 toSrgb(vec3 c) {
  c = clamp(c, 0.0, 1.0);
  return mix(c * 12.92, 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055, step(0.0031308, c));
}
// Highlights above 0.8 roll off softly instead of clipping flat.
vec3 softClip(vec3 c) {
  vec3 over = max(c - 0.8, 0.0);
  return min(c, 0.8) + 0.2 * (1.0 - exp(-over / 0.2));
}
)";

// The surface shader comes in variants, each made by putting "#define LIT 0/1", "#define
// RECEIVE 0/1" and "#define SOFT 0/1" in front: a software rasteriser runs both sides of a branch
// on a uniform, so unlit text or a surface without shadows would otherwise pay for the lighting
// and every shadow lookup.
inline constexpr const char* kSurfaceVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat3 uNormalMat;
uniform mat4 uViewProj;
uniform vec4 uUVST;
out vec2 vUV;
out vec4 vColor;
#if LIT
out vec3 vWorld;
out vec3 vNormal;
#endif
#if RECEIVE
uniform mat4 uLightViewProj;  // orthographic: w stays 1
uniform float uNormalBias;
out vec3 vShadow;              // where the shadow map is looked up, 0..1 inside it
#endif
void main() {
  vec4 w = uModel * vec4(aPos, 1.0);
  vUV = aUV * uUVST.xy + uUVST.zw;
  vColor = vec4(toLinear(aColor.rgb), aColor.a);
#if LIT
  vec3 n = uNormalMat * aNormal;
  float len = length(n);
  n = len > 1e-8 ? n / len : vec3(0.0, 1.0, 0.0);
  vWorld = w.xyz;
  vNormal = n;
#endif
#if RECEIVE
  // Looking the shadow map up a little off the surface keeps it from shadowing itself.
  vShadow = (uLightViewProj * vec4(w.xyz + n * uNormalBias, 1.0)).xyz * 0.5 + 0.5;
#endif
  gl_Position = uViewProj * w;
}
)";

// Texture reads are used as linear values, with no toLinear here. The wrapped diffuse reaches zero
// at ndl -0.25 rather than 0: at ndl 0 it is 0.25 / 1.25 = 0.2. At ndl 0.1 facing is 0.5, so a
// fully shadowed lookup gives shadow 0.5, and a strength of 0.85 makes that 0.575. Shadow scales
// the sun's diffuse and highlight but not the ambient. Points beyond the map's sides or far depth
// count as sunlit. Only lit colours pass softClip, which would turn an unlit 1.0 into about 0.93;
// emission is added after it, and toSrgb clamps any excess.
inline constexpr const char* kSurfaceFragment = R"(
in vec2 vUV;
in vec4 vColor;
out vec4 fragColor;
uniform sampler2D uTex;
uniform vec4 uColor;        // linear colour, alpha
uniform vec3 uEmission;     // linear
#if LIT
in vec3 vWorld;
in vec3 vNormal;
uniform vec3 uLightDir;     // direction the light travels
uniform vec3 uLightColor;   // linear, times intensity
uniform vec3 uSky;          // linear ambient from above
uniform vec3 uGround;       // linear ambient from below
uniform vec3 uCamPos;
uniform float uSpecPower;   // the highlight's sharpness, from the material's smoothness
uniform float uSpec;        // the highlight's strength, scaled to keep its energy as it sharpens
#endif
#if RECEIVE
in vec3 vShadow;
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
uniform vec2 uShadowTexel;

// Each lookup compares and filters 2x2 texels in the sampler; soft shadows take four of them a
// texel apart, a smooth 4x4 penumbra for a quarter of the lookups of a full grid.
float shadowAt() {
  vec3 p = vShadow;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
#if SOFT
  vec2 d = uShadowTexel;
  return 0.25 * (texture(uShadowMap, vec3(p.xy + vec2(-d.x, -d.y), p.z)) +
                 texture(uShadowMap, vec3(p.xy + vec2(d.x, -d.y), p.z)) +
                 texture(uShadowMap, vec3(p.xy + vec2(-d.x, d.y), p.z)) +
                 texture(uShadowMap, vec3(p.xy + vec2(d.x, d.y), p.z)));
#else
  return texture(uShadowMap, p);
#endif
}
#endif

void main() {
  vec4 tex = texture(uTex, vUV);
  vec3 albedo = uColor.rgb * tex.rgb * vColor.rgb;
  float alpha = uColor.a * tex.a * vColor.a;
  vec3 c = albedo;
#if LIT
  vec3 N = normalize(vNormal);
  if (!gl_FrontFacing) N = -N;
  vec3 L = -uLightDir;
  vec3 V = normalize(uCamPos - vWorld);
  float ndl = dot(N, L);
  float diffuse = clamp((ndl + 0.25) / 1.25, 0.0, 1.0);  // wrapped: a soft terminator
  float facing = smoothstep(0.0, 0.2, ndl);
#if RECEIVE
  // Near the terminator the wrapped diffuse already darkens the surface; the map's word fades
  // out there so grazing faces never speckle.
  float shadow = mix(1.0, shadowAt(), facing);
  shadow = mix(1.0, shadow, uShadowStrength);
#else
  float shadow = 1.0;
#endif
  vec3 H = normalize(L + V);
  float specular = uSpec * pow(max(dot(N, H), 0.0), uSpecPower) * facing;
  vec3 ambient = mix(uGround, uSky, N.y * 0.5 + 0.5);
  c = softClip(albedo * (ambient + uLightColor * diffuse * shadow) + uLightColor * specular * shadow);
#endif
  // Unlit colours (text, decals) come out exactly as given.
  c += uEmission;
  fragColor = vec4(toSrgb(c), alpha);
}
)";

// The position sits at location 0 as in the surface shader, so a mesh's vertex array serves both.
// The matrix must contain the same light projection that the surface shader gets as
// uLightViewProj, or the stored depths and the later lookups would not line up. That projection is
// orthographic, so depth runs linearly along the light's direction.
inline constexpr const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPos;
uniform mat4 uMVP;
void main() { gl_Position = uMVP * vec4(aPos, 1.0); }
)";

// The white goes nowhere in the shadow pass, whose framebuffer has its draw buffer set to GL_NONE;
// the depth comes from the rasteriser. Nothing here samples a texture or discards, so a caster's
// shadow has the shape of its whole triangles, even where its texture is transparent.
inline constexpr const char* kDepthFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// Positions are pixels counted from the bottom-left corner: on a screen 1280 wide, x = 320 becomes
// 320 / 1280 * 2 - 1 = -0.5. Coordinates with y growing downwards must be flipped before they get
// here, and uScreen must not be zero. Every quad lands at the same depth, so depth alone cannot
// put one in front of another. Colours between corners are interpolated in linear light.
inline constexpr const char* kQuadVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUV;
out vec4 vColor;
void main() {
  vUV = aUV;
  vColor = vec4(toLinear(aColor.rgb), aColor.a);  // once a corner, not once a pixel
  gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The tint survives the round trip: 0.5 becomes about 0.214 in linear light and, over a white
// texel, returns to 0.5. No softClip is applied, so full white stays white. Because the encoding
// is done here, a target that also converts to sRGB on writing would encode twice. Alpha stays
// separate, not multiplied into the colour.
inline constexpr const char* kQuadFragment = R"(
in vec2 vUV;
in vec4 vColor;
out vec4 fragColor;
uniform sampler2D uTex;
void main() {
  vec4 t = texture(uTex, vUV);
  fragColor = vec4(toSrgb(t.rgb * vColor.rgb), t.a * vColor.a);
}
)";

// One triangle over the whole screen, made from the vertex index alone (no buffers).
inline constexpr const char* kFullScreenVertex = R"(
out vec2 vUV;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUV = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Edge smoothing after the frame is drawn, for rasterisers where multisampling is dear (software
// GL): where the brightness changes sharply, blend along the edge's direction. Flat areas keep
// their pixel untouched.
inline constexpr const char* kFxaaFragment = R"(
in vec2 vUV;
out vec4 fragColor;
uniform sampler2D uFrame;   // the finished frame, sRGB-encoded, bilinear
uniform vec2 uTexel;        // one pixel of it in texture units
uniform vec2 uScale;        // its pixels a pixel of the target (below 1: it is scaled up)
uniform int uSmooth;        // 0: only scaled up, edges left as they are
float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
  // The pixel (read filtered: scaled up, between the frame's pixels) and the four diagonal
  // neighbours of the frame's pixel under it, read unfiltered (the cheapest reads there are).
  vec3 m = uScale == vec2(1.0) ? texelFetch(uFrame, ivec2(gl_FragCoord.xy), 0).rgb : textureLod(uFrame, vUV, 0.0).rgb;
  if (uSmooth == 0) {
    fragColor = vec4(m, 1.0);
    return;
  }
  ivec2 at = ivec2(gl_FragCoord.xy * uScale);
  ivec2 last = textureSize(uFrame, 0) - 1;
  float lm = luma(m);
  float nw = luma(texelFetch(uFrame, clamp(at + ivec2(-1, 1), ivec2(0), last), 0).rgb);
  float ne = luma(texelFetch(uFrame, clamp(at + ivec2(1, 1), ivec2(0), last), 0).rgb);
  float sw = luma(texelFetch(uFrame, clamp(at + ivec2(-1, -1), ivec2(0), last), 0).rgb);
  float se = luma(texelFetch(uFrame, clamp(at + ivec2(1, -1), ivec2(0), last), 0).rgb);
  float lo = min(lm, min(min(nw, ne), min(sw, se)));
  float hi = max(lm, max(max(nw, ne), max(sw, se)));
  if (hi - lo < max(0.04, hi * 0.125)) {
    fragColor = vec4(m, 1.0);
    return;
  }
  // Across the edge the brightness changes most; the blend runs along it.
  vec2 dir = vec2((sw + se) - (nw + ne), (nw + sw) - (ne + se));
  float reduce = max((nw + ne + sw + se) * 0.03125, 1.0 / 128.0);
  float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
  dir = clamp(dir * scale, vec2(-8.0), vec2(8.0)) * uTexel;
  vec3 a = 0.5 * (textureLod(uFrame, vUV - dir * (1.0 / 6.0), 0.0).rgb +
                  textureLod(uFrame, vUV + dir * (1.0 / 6.0), 0.0).rgb);
  vec3 b = 0.5 * a + 0.25 * (textureLod(uFrame, vUV - dir * 0.5, 0.0).rgb +
                             textureLod(uFrame, vUV + dir * 0.5, 0.0).rgb);
  float lb = luma(b);
  fragColor = vec4(lb < lo || lb > hi ? a : b, 1.0);
}
)";

}  // namespace tv::shaders
