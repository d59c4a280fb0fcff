#pragma once
// The zombie model of the menus: wears the selected skin one frame after it starts, and each
// skin switched to while it is enabled.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"

class SkinRenderer;

class ZombieUI : public engine::Behaviour {
 public:
  std::vector<SkinRenderer*> materialObjectList;  // the model's renderers, at least one

  // Handler of OnSkinItemSwitch.
  void SetSelectedItem(int16_t itemID);

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ApplySkin(int16_t itemID);
  engine::Routine StartIE();
  engine::Connection skinSwitch_;
};
