#pragma once
// One level button on a map: its number, a marker (not played, playing, played) and three
// stars for the difficulties claimed.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

class ButtonLevel : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> levelNumber;
  engine::Ref<engine::GameObject> unplayLevel;
  engine::Ref<engine::GameObject> playingLevel;
  engine::Ref<engine::GameObject> playedLevel;
  engine::Ref<engine::Image> starClaim1;
  engine::Ref<engine::Image> starClaim2;
  engine::Ref<engine::Image> starClaim3;

  void SetUpButtonLevel(int16_t idLevel, int16_t levelStatus, bool isFirstLevelUnclaimed);
  // Not reachable yet: the unplayed marker and a button that cannot be pressed.
  void SetUpUnAccessableLevel();

 private:
  void ShowMarker(const engine::Ref<engine::GameObject>& shown);
};
