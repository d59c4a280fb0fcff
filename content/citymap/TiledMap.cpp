/*
 * Builds the text that fault messages use to name an object, leaving out an empty name or class,
 * and finds layers by exact name.
 */
#include "content/citymap/TiledMap.h"

std::string TiledObject::Describe() const {
  std::string out = "object " + std::to_string(id);
  if (!name.empty()) out += " \"" + name + "\"";
  if (!className.empty()) out += " (" + className + ")";
  out += " in layer \"" + layer + "\"";
  return out;
}

const TiledObjectLayer* TiledMap::FindLayer(const std::string& name) const {
  for (const TiledObjectLayer& layer : layers)
    if (layer.name == name) return &layer;
  return nullptr;
}
