#include "game/world/CameraController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/physics/Collider.h"
#include "game/foundation/Tag.h"
#include "game/world/MaterialExtensions.h"

using engine::Vector3;

namespace {

// After the physics system (order 0): the camera sees where the step put the target.
constexpr int kAfterPhysics = 100;

}  // namespace

Vector3 CameraController::FollowStep(Vector3 current, Vector3 goal, float factor) {
  const float t = engine::Math::Clamp01(factor);
  return current + (goal - current) * t;
}

void CameraController::Awake() {
  didCameraFirstRotate = false;
  if (cameraBoundary) cameraBoundary->SetActive(false);
}

void CameraController::OnEnable() {
  // The follow runs after each physics step rather than before it (FixedUpdate), so the frame is
  // drawn with the camera over the target's new position, not one step behind it.
  if (!followSystem_)
    followSystem_ = engine::Runtime::Get().AddSystem(
        engine::Phase::Physics, [this] { Follow(); }, kAfterPhysics);
}

void CameraController::Start() {
  StartRoutine(OpeningMove(transform()->position(), kOpeningDuration));
}

void CameraController::OnDisable() { StopFollowing(); }

CameraController::~CameraController() { StopFollowing(); }

void CameraController::StopFollowing() {
  if (!followSystem_) return;
  engine::Runtime::Get().RemoveSystem(followSystem_);
  followSystem_ = 0;
}

void CameraController::Follow() {
  if (!didCameraFirstRotate || !target) return;
  transform()->SetPosition(
      FollowStep(transform()->position(), target->position() + offset, smoothSpeed));
}

engine::Routine CameraController::OpeningMove(Vector3 from, float duration) {
  co_await engine::WaitSeconds{kOpeningWait};
  const Vector3 desired = target ? target->position() + offset : transform()->position();
  if (duration > 0.0f) {
    const float start = engine::Time::time;
    const float end = start + duration;
    transform()->SetPosition(from);
    co_await engine::NextFrame{};
    while (engine::Time::time < end) {
      // The factor grows with the elapsed time but is scaled by the frame time, so the move
      // covers only part of the way; the follow closes the rest.
      const float factor = (engine::Time::time - start) * engine::Time::deltaTime / duration;
      transform()->SetPosition(FollowStep(transform()->position(), desired, factor));
      if (target) transform()->LookAt(target->position());
      co_await engine::NextFrame{};
    }
  }
  FinishOpening();
}

void CameraController::FinishOpening() {
  didCameraFirstRotate = true;
  transform()->SetRotation(engine::Math::Euler(rotationX, 0.0f, 0.0f));
  if (cameraBoundary) cameraBoundary->SetActive(true);
}

void CameraController::OnTriggerEnter(engine::Collider* other) {
  if (!other || !other->CompareTag(Tag::TAG_House)) return;
  auto* renderer = other->gameObject()->GetComponent<engine::MeshRenderer>();
  if (!renderer) return;  // a house drawn by its children is left alone
  engine::Material* own = renderer->material();
  own->SetColor(engine::Material::kBaseColor, engine::Color(1.0f, 1.0f, 1.0f, kSeeThroughAlpha));
  MaterialExtensions::ToFadeMode(*own);
}

void CameraController::OnTriggerExit(engine::Collider* other) {
  if (!other || !other->CompareTag(Tag::TAG_House)) return;
  auto* renderer = other->gameObject()->GetComponent<engine::MeshRenderer>();
  if (!renderer) return;
  MaterialExtensions::ToOpaqueMode(*renderer->material());  // the colour keeps its 0.4 alpha
}
