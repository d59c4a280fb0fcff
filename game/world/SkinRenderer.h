#pragma once
// The procedural stand-in of a skinned mesh renderer: which mesh the renderer draws and the
// material it shares with other renderers (texture slots by name). Art entries are the data
// catalogues' ArtAsset records; nullptr means none.
#include <map>
#include <memory>
#include <string>

#include "engine/core/Component.h"

class ArtAsset;

class SkinRenderer : public engine::Behaviour {
 public:
  struct Material {
    std::map<std::string, const ArtAsset*> textures;  // slot name -> texture
    void SetTexture(const std::string& slot, const ArtAsset* texture) { textures[slot] = texture; }
    const ArtAsset* GetTexture(const std::string& slot) const {
      auto it = textures.find(slot);
      return it == textures.end() ? nullptr : it->second;
    }
  };

  const ArtAsset* sharedMesh = nullptr;
  std::shared_ptr<Material> sharedMaterial;  // one for every zombie of the template
};
