/*
 * Fills one census by searching the live scene for tags and component types at the moment of the
 * call, so the result is a snapshot that does not follow later changes.
 */
#include "game/world/WorldCensus.h"

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/foundation/Tag.h"
#include "game/world/Car.h"
#include "game/world/CollectMissionGeneral.h"
#include "game/world/HumanBehavior.h"
#include "game/world/Meteor.h"
#include "game/world/Zombie.h"

namespace {

int ActiveWithTag(const char* tag) {
  return static_cast<int>(engine::GameObject::FindGameObjectsWithTag(tag).size());
}

}  // namespace

WorldCensus WorldCensus::Take() {
  WorldCensus c;
  // With no such object the optional stays empty, which a reader can tell from a leader standing
  // at the origin.
  if (engine::GameObject* leader = engine::GameObject::FindWithTag(Tag::TAG_Rozidor))
    c.leader = leader->transform()->position();
  if (engine::Camera* cam = engine::Camera::main()) c.camera = cam->transform()->position();
  c.zombies = static_cast<int>(engine::GameObject::FindObjectsOfType<Zombie>().size());
  // The conditional yields the counter itself, so a human raises just one of the two: three humans
  // with one stunned give humans 2 and stunnedHumans 1.
  for (const HumanBehavior* h : engine::GameObject::FindObjectsOfType<HumanBehavior>())
    (h->IsStunned() ? c.stunnedHumans : c.humans) += 1;
  c.soldiers = ActiveWithTag(Tag::TAG_Soldier);
  for (const Car* car : engine::GameObject::FindObjectsOfType<Car>())
    (car->isMadCar ? c.policeCars : c.cars) += 1;
  c.houses = ActiveWithTag(Tag::TAG_House);  // a house that breaks is switched off
  c.meteors = static_cast<int>(engine::GameObject::FindObjectsOfType<Meteor>().size());
  for (const CollectMissionGeneral* p :
       engine::GameObject::FindObjectsOfType<CollectMissionGeneral>()) {
    MissionPoint m;
    m.name = p->gameObject()->name;
    m.position = p->transform()->position();
    // A state other than Ready or Loading is reported as away.
    m.state = p->state() == CollectMissionGeneral::State::Ready     ? "ready"
              : p->state() == CollectMissionGeneral::State::Loading ? "loading"
                                                                    : "away";
    m.load = p->zombieCapacity();
    m.capacity = p->maxCapacity;
    m.indicator = p->IsIndicatorShown();
    c.missionPoints.push_back(std::move(m));
  }
  return c;
}
