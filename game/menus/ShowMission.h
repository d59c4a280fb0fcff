#pragma once
// The results screen's level and mission lines.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class RichText;
class Text;
}  // namespace engine

class ShowMission : public engine::Behaviour {
 public:
  engine::Ref<engine::RichText> levelInfor;
  engine::Ref<engine::Text> missionInfor;

  void ShowInforMission();
  // "<color=#76B90F>Level</color> 5: Normal" for level id 4 at Normal.
  [[nodiscard]] static std::string GetLevelEndInfor();
};
