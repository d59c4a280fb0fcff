/*
 * Forwards to the feedback's own registration, separate from the level controller's, so either can
 * be present without the other.
 */
#include "game/world/ILevelFeedback.h"

#include "game/world/LevelRegistration.h"

ILevelFeedback* ILevelFeedback::Instance() { return LevelRegistration<ILevelFeedback>::Get(); }

void ILevelFeedback::Register(ILevelFeedback* feedback, const engine::Object* owner) {
  LevelRegistration<ILevelFeedback>::Set(feedback, owner);
}

void ILevelFeedback::Unregister(ILevelFeedback* feedback) {
  LevelRegistration<ILevelFeedback>::Clear(feedback);
}
