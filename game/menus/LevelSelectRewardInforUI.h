#pragma once
// The reward panel of the level window: brains, genes and the gene kind's icon; grey once the
// shown reward was claimed.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Color.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class LevelSelectRewardInforUI : public engine::Behaviour {
 public:
  static constexpr engine::Color CLAIMED_TEXT = engine::Color::FromRGB(68, 68, 68);

  engine::Ref<engine::Text> brainReward;
  engine::Ref<engine::Text> geneReward;
  engine::Ref<engine::Image> geneType;

  void SetUpShowRewardInfor(int brain, int gene, int genType);
  void ChangeColorIfUnclaimed(bool isClaimed);
};
