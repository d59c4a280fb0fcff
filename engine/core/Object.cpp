/*
 * Numbers objects from a shared counter, clears their liveness flag on destruction and hands
 * deferred destruction to the Runtime.
 */
#include "engine/core/Object.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {
int nextInstanceId = 1;
int sceneFirstInstanceId = 1;
}  // namespace

Object::Object()
    : instanceId_(nextInstanceId++),
      sceneInstanceId_(instanceId_ - sceneFirstInstanceId + 1),
      life_(std::make_shared<ObjectLife>()) {}

// If the next id is 41 here, the next object gets instance id 41 and scene id 41 - 41 + 1 = 1.
void Object::BeginSceneInstanceIds() { sceneFirstInstanceId = nextInstanceId; }

// Each Ref shares life_, so the flag outlives the object and can still be read.
Object::~Object() { life_->alive = false; }

void Object::Destroy(Object* object, float delay) {
  if (object) Runtime::Get().ScheduleDestroy(object, delay);
}

void Object::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  GameObject* root = object->transform()->root()->gameObject();
  Runtime& rt = Runtime::Get();
  // Moves the whole tree; children follow their root's scene.
  std::vector<Transform*> stack{root->transform()};
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    t->gameObject()->sceneHandle_ = rt.persistentSceneHandle;
    for (Transform* c : t->children()) stack.push_back(c);
  }
}

}  // namespace engine
