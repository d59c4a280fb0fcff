#pragma once
// Dresses a zombie in the selected skin: at start its mesh becomes the in-game data's SkinMesh
// and the "_BaseMap" slot of the shared material its SkinTexture. The material is shared by
// every zombie, so all zombies show the same skin.
#include "engine/core/Component.h"

class SkinRenderer;

class ZombieSkin : public engine::Behaviour {
 public:
  SkinRenderer* skinReference = nullptr;  // set with the template

  void Start() override;
};
