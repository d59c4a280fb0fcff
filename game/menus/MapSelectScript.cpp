/*
 * Rebuilds a map's level buttons from the level list whenever the object is enabled. The list is
 * loaded first, then each button is paired with the entry at the map's offset plus its own
 * position. Nothing is cached here, so progress made in between shows at the next enable.
 */
#include "game/menus/MapSelectScript.h"

#include "engine/core/Debug.h"
#include "engine/ui/Text.h"
#include "game/data/MapInforSheet.h"
#include "game/menus/ButtonLevel.h"
#include "game/progress/LevelHandler.h"

void MapSelectScript::OnEnable() {
  LevelHandler* levels = LevelHandler::Instance();
  if (!levels) return;
  levels->EnsureLoaded();
  SetUpMap(levels->GetAllLevelArrData(), levels->GetPlayingLevelID());
}

void MapSelectScript::SetUpMap(const std::vector<LevelObject>& levelDataList,
                               int16_t idPlayingLevel) {
  int first = 0;
  if (map == 1 || map == 0) {
    if (MapInforSheet::GetDictionary().count(static_cast<int16_t>(map)) && tmpMapTitle)
      tmpMapTitle->text = MapInforSheet::Get(static_cast<int16_t>(map)).name;
    // Map 1 starts at 10, so its button at position 3 shows entry 13.
    first = map * LEVELS_PER_MAP;
  }
  for (size_t i = 0; i < buttonLevelList.size(); ++i) {
    ButtonLevel* button = buttonLevelList[i].get();
    if (!button) continue;
    const size_t k = first + i;
    if (k >= levelDataList.size()) {
      // A level list shorter than the map: the missing levels cannot be played.
      button->SetUpButtonLevel(static_cast<int16_t>(k), 0, false);
      button->SetUpUnAccessableLevel();
      continue;
    }
    const LevelObject& r = levelDataList[k];
    button->SetUpButtonLevel(r.id, r.claimedState, r.id == idPlayingLevel);
    // The list position decides the lock: with level 12 playing, 13 and up are locked while 12 and
    // those before it are not.
    if (static_cast<int16_t>(k) > idPlayingLevel) button->SetUpUnAccessableLevel();
  }
}
