/*
 * Fills one level button from the level's id and status. The marker and the stars are chosen
 * separately, so a button can show the playing marker and still have stars.
 */
#include "game/menus/ButtonLevel.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/ResourceHandler.h"
#include "game/menus/ArtSprite.h"

// Turns on the marker that is the same object as `shown` and turns the other two off.
void ButtonLevel::ShowMarker(const engine::Ref<engine::GameObject>& shown) {
  for (const auto* marker : {&unplayLevel, &playingLevel, &playedLevel})
    if (*marker) (*marker)->SetActive(marker->get() == shown.get());
}

void ButtonLevel::SetUpButtonLevel(int16_t idLevel, int16_t levelStatus,
                                   bool isFirstLevelUnclaimed) {
  if (levelNumber) levelNumber->text = std::to_string(idLevel + 1);
  // A status outside 0 to 3 leaves the stars as they were, and the marker too unless this is the
  // first unclaimed level.
  const bool known = levelStatus >= 0 && levelStatus <= 3;
  if (isFirstLevelUnclaimed)
    ShowMarker(playingLevel);
  else if (levelStatus == 0)
    ShowMarker(unplayLevel);
  else if (known)
    ShowMarker(playedLevel);
  if (!known) return;
  const ResourceHandler* res = ResourceHandler::Instance();
  if (!res) return;
  const engine::Ref<engine::Image>* stars[] = {&starClaim1, &starClaim2, &starClaim3};
  // Status 2 fills stars 0 and 1 and leaves star 2 empty.
  for (int i = 0; i < 3; ++i)
    ArtSprite::Apply(stars[i]->get(), i < levelStatus ? &res->GetSOStarLevel().GetSpriteFilled()
                                                      : &res->GetSOStarLevel().GetSpriteEmpty());
}

void ButtonLevel::SetUpUnAccessableLevel() {
  ShowMarker(unplayLevel);
  if (auto* button = GetComponent<engine::Button>()) button->interactable = false;
}
