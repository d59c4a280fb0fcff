/*
 * Writes a level's reward into two number labels and a gene icon, and colours the numbers by claim
 * state.
 */
#include "game/menus/LevelSelectRewardInforUI.h"

#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menus/ArtSprite.h"

void LevelSelectRewardInforUI::SetUpShowRewardInfor(int brain, int gene, int genType) {
  if (brainReward) brainReward->text = std::to_string(brain);
  if (geneReward) geneReward->text = std::to_string(gene);
  // Kinds count from 1 and icons from 0, so kind 3 takes icon 2; a kind outside 1 to 5 leaves the
  // previous icon showing.
  if (genType >= 1 && genType <= 5) ArtSprite::ApplyGeneIcon(geneType.get(), genType - 1);
}

void LevelSelectRewardInforUI::ChangeColorIfUnclaimed(bool isClaimed) {
  const engine::Color c = isClaimed ? CLAIMED_TEXT : engine::Color::White();
  if (brainReward) brainReward->color = c;
  if (geneReward) geneReward->color = c;
}
