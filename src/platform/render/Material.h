#pragma once
#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/render/Texture.h"

namespace platform {

/// How a surface looks: colour, optional texture, lit (toon shaded) or unlit, optionally
/// transparent. Shared by pointer between renderers: setting a renderer's shared material
/// swaps a pointer, and changing a material changes every renderer that shows it.
class Material {
 public:
  /// An unlit-or-lit material of one colour (RGBA 0–1); Create makes a shared one.
  explicit Material(const Vec4& color = Vec4(1.0f), std::string name = "");
  static std::shared_ptr<Material> Create(const Vec4& color, std::string name = "", bool lit = true);

  /// For logs and tests.
  std::string name;

  /// Colour (RGBA 0–1) multiplied with the texture.
  const Vec4& color() const { return m_Color; }
  void SetColor(const Vec4& rgba) { m_Color = rgba; }
  /// The texture (none: the colour alone), shared with its other users.
  const std::shared_ptr<Texture>& mainTexture() const { return m_MainTexture; }
  void SetMainTexture(std::shared_ptr<Texture> texture) { m_MainTexture = std::move(texture); }
  /// Texture coordinate scale (tiling).
  const Vec2& textureScale() const { return m_TextureScale; }
  void SetTextureScale(const Vec2& s) { m_TextureScale = s; }
  bool lit() const { return m_Lit; }
  void SetLit(bool lit) { m_Lit = lit; }
  /// Blended with alpha, drawn after opaque things, back to front, not casting shadows.
  bool transparent() const { return m_Transparent; }
  void SetTransparent(bool t) { m_Transparent = t; }
  /// Strength of the soft rim light on lit surfaces (0 turns it off).
  float rim() const { return m_Rim; }
  void SetRim(float r) { m_Rim = r; }
  /// Added light, for glowing things (0 none, 1 fully self-lit).
  float emission() const { return m_Emission; }
  void SetEmission(float e) { m_Emission = e; }

  /// A number distinct per material (batching key).
  uint32_t id() const { return m_Id; }

 private:
  Vec4 m_Color;
  std::shared_ptr<Texture> m_MainTexture;
  Vec2 m_TextureScale{1.0f};
  bool m_Lit = true;
  bool m_Transparent = false;
  float m_Rim = 0.35f;
  float m_Emission = 0.0f;
  uint32_t m_Id;
};

}  // namespace platform
