#pragma once
// How a surface is shaded: the shader kind, a colour, an optional main texture and the highlight.
// Materials are shared between renderers; MeshRenderer::material() hands out a private copy.
#include <memory>
#include <string>

#include "platform/core/math.h"
#include "platform/render/texture.h"

namespace tv {

enum class ShaderKind {
  Lit,               ///< opaque, lit by the sun and the sky, shadowed
  Unlit,             ///< opaque, colour times texture as it stands
  Transparent,       ///< lit, alpha-blended, drawn after opaque surfaces from back to front
  UnlitTransparent,  ///< alpha-blended colour times texture (3D text, glows, decals)
};

class Material {
 public:
  Material() = default;
  explicit Material(ShaderKind kind, Color c = Color(1, 1, 1, 1)) : shader(kind), color(c) {}

  std::string name;
  ShaderKind shader = ShaderKind::Lit;
  /// Tint, sRGB-encoded like texture pixels; alpha is the opacity of transparent kinds.
  Color color{1, 1, 1, 1};
  /// Multiplied with `color`; nullptr means plain white.
  TexturePtr mainTexture;
  /// Texture coordinates are uv * scale + offset.
  Vec2 mainTextureScale{1, 1};
  Vec2 mainTextureOffset{0, 0};
  /// 0 = broad, dull highlight; 1 = small, sharp highlight.
  float smoothness = 0.3f;
  /// Strength of the highlight, 0..1.
  float specular = 0.2f;
  /// Light the surface gives off itself (sRGB-encoded), added after lighting.
  Color emission{0, 0, 0, 1};
  /// Both faces drawn (leaves, cards, text seen from behind).
  bool doubleSided = false;
  /// Transparent kinds with the same sorting order draw in increasing renderQueue.
  int renderQueue = 0;

  bool transparent() const { return shader == ShaderKind::Transparent || shader == ShaderKind::UnlitTransparent; }
  bool lit() const { return shader == ShaderKind::Lit || shader == ShaderKind::Transparent; }
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace tv
