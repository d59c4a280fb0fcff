/*
 * Brings each manager into being by calling its Instance() and dropping the result. The order of
 * the calls matters: the data tables come before the handlers that look up rows in them, and the
 * score handler before the level handler that pays through it.
 */
#include "game/progress/ProgressManagers.h"

#include "game/data/ResourceHandler.h"
#include "game/foundation/ObserverListener.h"
#include "game/progress/DataInGameHandler.h"
#include "game/progress/DifficultHandler.h"
#include "game/progress/LevelHandler.h"
#include "game/progress/ScoreHandler.h"
#include "game/progress/ShopHandler.h"
#include "game/progress/SkinHandler.h"
#include "game/progress/UpgradeLevelHandler.h"

void CreateProgressManagers() {
  ObserverListener::Instance();
  ResourceHandler::Instance();
  UpgradeLevelHandler::Instance();
  ScoreHandler::Instance();
  LevelHandler::Instance();
  DifficultHandler::Instance();
  SkinHandler::Instance();
  DataInGameHandler::Instance();
  ShopHandler::Instance();
}
