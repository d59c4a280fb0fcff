/*
 * Forwards to the registration kept for this interface type; Instance can return null, so callers
 * have to test it before each use.
 */
#include "game/world/ILevelController.h"

#include "game/world/LevelRegistration.h"

ILevelController* ILevelController::Instance() {
  return LevelRegistration<ILevelController>::Get();
}

void ILevelController::Register(ILevelController* controller, const engine::Object* owner) {
  LevelRegistration<ILevelController>::Set(controller, owner);
}

void ILevelController::Unregister(ILevelController* controller) {
  LevelRegistration<ILevelController>::Clear(controller);
}
