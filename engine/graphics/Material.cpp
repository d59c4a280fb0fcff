/*
 * Keeps a material's colours in a map by property name and multiplies two of them, tint and paint,
 * into the colour to draw.
 */
#include "engine/graphics/Material.h"

#include <utility>

namespace engine {

Material::Material(Color baseColor, RenderMode mode, std::string name_)
    : name(std::move(name_)), renderMode(mode) {
  SetColor(kBaseColor, baseColor);
}

void Material::SetColor(const std::string& property, Color c) { colors_[property] = c; }

Color Material::GetColor(const std::string& property) const {
  auto it = colors_.find(property);
  return it == colors_.end() ? Color::White() : it->second;
}

bool Material::HasColor(const std::string& property) const { return colors_.count(property) > 0; }

// An unset factor reads white and leaves the other unchanged. Tint (1, 1, 1, 0.4) on paint (0.5,
// 0.2, 0.2, 1) gives alpha 0.4 in Fade and 1 in Opaque.
Color Material::DrawColor() const {
  const Color tint = color();
  const Color paint = GetColor(kBaseMap);
  Color c(tint.r * paint.r, tint.g * paint.g, tint.b * paint.b, tint.a * paint.a);
  if (!IsFade()) c.a = 1.0f;
  return c;
}

}  // namespace engine
