/*
 * Steers the leader's body by the touch vector at constant speed. Start sends it along +z, and
 * FixedUpdate leaves that velocity alone until isFirstGamePlayTouch is set.
 */
#include "game/world/TargetController.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/foundation/NumberConfig.h"
#include "game/foundation/UpgradeKey.h"
#include "game/progress/DataInGameHandler.h"
#include "game/world/ILevelController.h"

using engine::Vector3;

void TargetController::Start() {
  isFirstGamePlayTouch = false;
  float speedValue = 1.0f;
  if (const DataInGameHandler* data = DataInGameHandler::Instance())
    speedValue = data->upgradeValueArr[UpgradeKey::SPEED_ZOMBIE];
  speed = speedValue * NumberConfig::CONSTANT_ZOMBIEROZIDOR_SPEED;
  if (playerRozidorBody) playerRozidorBody->SetVelocity(Vector3(0.0f, 0.0f, 1.0f) * speed);
}

void TargetController::Twist(float h1, float v1) {
  if (h1 == 0.0f && v1 == 0.0f) return;
  // The x part comes first, so yaw is measured from +z: (0, 1) gives 0 degrees and (1, 0) gives
  // 90. A zero vector returned earlier, which keeps the last facing.
  const float yaw = std::atan2(h1, v1) * 180.0f / 3.1415927f;
  transform()->SetLocalRotation(engine::Math::Euler(0.0f, yaw, 0.0f));
}

void TargetController::FixedUpdate() {
  if (!isFirstGamePlayTouch) return;
  Vector3 touch(0.0f);
  if (ILevelController* level = ILevelController::Instance()) touch = level->GetVectorTargetTouch();
  Twist(touch.x, touch.y);
  if (!playerRozidorBody) return;
  // The threshold keeps a zero vector out of Normalized. Normalizing makes a short and a long drag
  // equally fast.
  if (engine::Math::SqrMagnitude(touch) >= 1e-10f) {
    vectorVelocity.x = touch.x;
    vectorVelocity.z = touch.y;
    playerRozidorBody->SetVelocity(engine::Math::Normalized(vectorVelocity) * speed);
  } else {
    playerRozidorBody->SetVelocity(Vector3(0.0f));
  }
}
