/*
 * Shows one map of levels at a time and opens the level window for a chosen level. Opening the
 * pop-up picks the map that holds the playing level; the navigation buttons then step activeMap.
 * After each change the map objects are refreshed first and the buttons second, both from
 * activeMap alone.
 */
#include "game/menus/PopUpSelectLevel.h"

#include "engine/audio/AudioManager.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "game/foundation/AudioKey.h"
#include "game/menus/WindowLevelInfor.h"
#include "game/progress/LevelHandler.h"

void PopUpSelectLevel::OnEnable() {
  engine::AudioManager::Play(AudioKey::AUDIO_KEY_POPUP);
  LevelHandler* levels = LevelHandler::Instance();
  if (levels) levels->EnsureLoaded();
  // As an unsigned value a negative id becomes large (-1 gives 65535), so it misses both ranges
  // below and the map shown last stays.
  const auto playing = static_cast<uint16_t>(levels ? levels->GetPlayingLevelID() : 0);
  if (playing <= 9) {
    activeMap = 0;
    ShowOnlyActiveMap();
  } else if (playing <= 19) {
    activeMap = 1;
    ShowOnlyActiveMap();
  }
  SetNavigationButtons();
}

void PopUpSelectLevel::ShowOnlyActiveMap() {
  for (size_t i = 0; i < mapList.size(); ++i)
    if (mapList[i]) mapList[i]->SetActive(static_cast<int32_t>(i) == activeMap);
}

void PopUpSelectLevel::SetNavigationButtons() {
  if (activeMap != 0 && activeMap != 1) return;
  if (nextMapBtn) nextMapBtn->SetActive(activeMap == 0);
  if (prevMapBtn) prevMapBtn->SetActive(activeMap == 1);
}

void PopUpSelectLevel::OnClick_NextMap() {
  // The range is not checked here but kept by the buttons: next is shown on map 0 only, previous
  // on map 1 only.
  ++activeMap;
  ShowOnlyActiveMap();
  SetNavigationButtons();
}

void PopUpSelectLevel::OnClick_PrevMap() {
  --activeMap;
  ShowOnlyActiveMap();
  SetNavigationButtons();
}

void PopUpSelectLevel::OnClickLevelSelected(int levelID) {
  if (!levelInforWindow) {
    engine::Debug::LogError("PopUpSelectLevel: levelInforWindow is not set");
    return;
  }
  levelInforWindow->SetActive(true);
  if (auto* window = levelInforWindow->GetComponent<WindowLevelInfor>())
    window->SetUpLevelInforToShow(static_cast<int16_t>(levelID));
}
