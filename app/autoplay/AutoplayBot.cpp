#include "app/autoplay/AutoplayBot.h"

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/ui/UIQuery.h"
#include "game/data/LevelRequirementSheet.h"
#include "game/foundation/IDMission.h"
#include "game/foundation/NavigateScene.h"
#include "game/foundation/Tag.h"
#include "game/level/CanvasLevel.h"
#include "game/progress/DataInGameHandler.h"
#include "game/progress/ScoreHandler.h"
#include "game/world/CollectMissionGeneral.h"
#include "game/world/House.h"
#include "game/world/ILevelController.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

constexpr float kAvoidRadius = 7.0f;         // obstacles closer than this push the leader off
constexpr float kStuckDistance = 1.5f;       // moved less than this in a check period: stuck
constexpr double kStuckCheck = 1.0;          // seconds between two stuck checks
constexpr double kUnstuckTime = 1.2;         // seconds spent walking sideways out of a corner
constexpr float kFaceAndThrow = 9.0f;        // stand-off from a target the horde throws at
constexpr float kFaceAndThrowLow = 4.0f;     // the same for a car: low, hit from close by
constexpr float kFacingCos = 0.94f;          // facing the target: within about 20 degrees
constexpr float kCircleRadius = 2.0f;        // on a mission point: time to sweep through it
constexpr double kSweepTime = 2.0;           // seconds of walking on past a mission point
constexpr float kGridCell = 1.0f;            // path grid: cell side
constexpr float kLeaderMargin = 0.9f;        // cells this close to a wall are blocked
constexpr float kLowestObstacle = 0.5f;      // lower boxes are walked over
constexpr double kGridRefresh = 3.0;         // seconds: houses fall, barriers go
constexpr double kReplanTime = 1.0;          // seconds between two path searches
constexpr float kReplanDistance = 3.0f;      // the goal moved this far: search again
constexpr float kArrive = 2.5f;              // a path ends this close to its goal
constexpr size_t kLookAhead = 8;             // path cells checked for a straight line
constexpr float kHitPointWeight = 0.5f;      // units of walk worth one hit point less to break
constexpr float kDetourToFreePoint = 25.0f;  // farther than the nearest busy point
constexpr double kGiveUpTime = 15.0;         // seconds at one target without a count
constexpr double kGiveUpFor = 30.0;          // seconds the bot then leaves it be
constexpr double kStallTime = 8.0;           // a mission point that took nobody for this long

// The pop-ups' buttons, in the order a player who watches no adverts presses them.
constexpr const char* kPopUpAnswers[] = {"OnClickClosePopUp", "OnClick_Tutorial3_NextTutorial",
                                         "OnClick_Tutorial2_NextTutorial",
                                         "OnClick_Tutorial1_NextTutorial", "OnClick_EndGame"};

Vector3 Flat(Vector3 v) { return Vector3(v.x, 0.0f, v.z); }

// The point of the box's ground outline nearest to p.
Vector3 ClosestOnBox(const engine::Bounds& b, Vector3 p) {
  const Vector3 lo = b.min(), hi = b.center + b.extents;
  return Vector3(std::clamp(p.x, lo.x, hi.x), 0.0f, std::clamp(p.z, lo.z, hi.z));
}

bool IsObstacle(const engine::Collider* c) {
  if (c->isTrigger() || c->attachedRigidbody()) return false;
  const GameObject* go = c->gameObject();
  return !go->CompareTag(Tag::TAG_Ground) && !go->CompareTag(Tag::TAG_Collect_Mission);
}

bool InLevel() {
  const std::string scene = engine::SceneManager::GetActiveScene().name;
  return (scene == NavigateScene::GAME_LEVEL_1_SCENE ||
          scene == NavigateScene::GAME_LEVEL_2_SCENE) &&
         ILevelController::Instance() != nullptr;
}

int MissionOfLevel() {
  const DataInGameHandler* data = DataInGameHandler::Instance();
  if (!data) return IDMission::KILL_HUMAN;
  const auto& rows = LevelRequirementSheet::GetDictionary();
  auto it = rows.find(data->IdLevelToPlay);
  return it == rows.end() || !it->second ? IDMission::KILL_HUMAN : it->second->idMisison;
}

// A mission point that is loading or away takes no zombies: not worth walking to.
bool Busy(const GameObject* go) {
  const auto* point = go->GetComponentInParent<CollectMissionGeneral>();
  return point && point->IsBusy();
}

// The nearest active object with the tag, as its ground position; false when there is none.
// `freeOnly` skips mission points that are busy.
// `skip` leaves out objects the bot has given up on for now.
bool Nearest(const char* tag, Vector3 from, Vector3& out, float& distance, bool freeOnly = false,
             const std::function<bool(const GameObject*)>& skip = {}, int* id = nullptr) {
  distance = std::numeric_limits<float>::max();
  for (GameObject* go : GameObject::FindGameObjectsWithTag(tag)) {
    if (freeOnly && Busy(go)) continue;
    if (skip && skip(go)) continue;
    const Vector3 p = Flat(go->transform()->position());
    const float d = engine::Math::Magnitude(p - from);
    if (d < distance) {
      distance = d;
      out = p;
      if (id) *id = go->InstanceId();
    }
  }
  return distance < std::numeric_limits<float>::max();
}

}  // namespace

AutoplayBot* AutoplayBot::Create() {
  GameObject* go = GameObject::Create("Autoplay Bot");
  GameObject::DontDestroyOnLoad(go);
  return go->AddComponent<AutoplayBot>();
}

void AutoplayBot::Update() {
  // Real time: the pop-ups stop game time, and the bot still has to answer them.
  if (engine::Time::unscaledTimeAsDouble < nextThink_) return;
  nextThink_ = engine::Time::unscaledTimeAsDouble + thinkPeriod;
  Think();
}

void AutoplayBot::Steer(Vector2 v) {
  stick_ = v;
  (void)engine::UIQuery::SetJoystick(v.x, v.y);
}

bool AutoplayBot::AnswerPopUps() {
  if (engine::Time::timeScale != 0.0f) return false;
  for (const char* label : kPopUpAnswers)
    if (engine::UIQuery::Tap(label)) return true;
  return true;  // a pop-up is up (or animating): hands off the stick
}

void AutoplayBot::Think() {
  if (!InLevel()) {
    aim_ = Aim::Idle;
    return;
  }
  Record();
  if (AnswerPopUps()) {
    aim_ = Aim::Idle;
    return;
  }
  GameObject* leaderGo = GameObject::FindWithTag(Tag::TAG_Rozidor);
  if (!leaderGo) return;
  const Vector3 leader = Flat(leaderGo->transform()->position());
  const double now = engine::Time::timeAsDouble;

  // Stuck: the leader was told to move but hardly did. Walk sideways for a moment.
  if (now - lastCheckTime_ >= kStuckCheck) {
    if (wantsToMove_ && engine::Math::Magnitude(leader - lastCheckPos_) < kStuckDistance &&
        now >= unstuckUntil_) {
      unstuckSide_ = -unstuckSide_;
      const Vector3 h =
          stick_ == Vector2(0.0f) ? Vector3(0, 0, 1) : Vector3(stick_.x, 0.0f, stick_.y);
      unstuckDir_ = Vector3(-h.z, 0.0f, h.x) * float(unstuckSide_) - h * 0.3f;
      unstuckUntil_ = now + kUnstuckTime;
    }
    lastCheckPos_ = leader;
    lastCheckTime_ = now;
  }
  if (now < unstuckUntil_) {
    aim_ = Aim::Unstuck;
    wantsToMove_ = false;  // the escape itself is not checked
    const Vector3 d = engine::Math::Normalized(unstuckDir_ + Avoid(leader, unstuckDir_));
    Steer(Vector2(d.x, d.z));
    return;
  }

  Vector3 goal(0.0f);
  float standOff = 0.0f;
  if (!ChooseGoal(leader, goal, standOff)) {
    aim_ = Aim::Idle;
    wantsToMove_ = false;
    Steer(Vector2(0.0f));
    return;
  }
  const Vector3 toGoal = goal - leader;
  const float distance = engine::Math::Magnitude(toGoal);
  const Vector3 heading = engine::Math::Normalized(toGoal);
  if (now < sweepUntil_) {
    // Through a mission point and out the other side: a point takes a zombie as it walks in,
    // so the horde has to keep coming in again.
    wantsToMove_ = false;
    const Vector3 d = engine::Math::Normalized(sweepDir_ + Avoid(leader, sweepDir_));
    Steer(Vector2(d.x, d.z));
    return;
  }
  if (aim_ == Aim::MissionTarget && standOff == 0.0f && distance < kCircleRadius) {
    sweepDir_ = heading;
    sweepUntil_ = now + kSweepTime;
  }
  if (standOff > 0.0f && distance <= standOff) {
    // In throwing range. The leader throws the way he faces, and he turns only while he
    // walks: a short step towards the target turns him to it, then he stands and throws.
    wantsToMove_ = false;
    const Vector3 facing = engine::Math::Normalized(Flat(leaderGo->transform()->forward()));
    if (glm::dot(facing, heading) < kFacingCos)
      Steer(Vector2(heading.x, heading.z));
    else
      Steer(Vector2(0.0f));
    return;
  }
  wantsToMove_ = true;
  const Vector3 way = NextWaypoint(leader, goal, standOff);
  Vector3 d;
  if (way != leader) {
    d = engine::Math::Normalized(way - leader);
  } else {
    d = engine::Math::Normalized(heading + Avoid(leader, heading));  // no path: feel the way
  }
  Steer(Vector2(d.x, d.z));
}

void AutoplayBot::BuildGrid() {
  GameObject* ground = GameObject::FindWithTag(Tag::TAG_Ground);
  const engine::Collider* groundBox = ground ? ground->GetComponent<engine::Collider>() : nullptr;
  if (!groundBox) return;
  const engine::Bounds g = groundBox->bounds();
  std::vector<GridPathfinder::Box> boxes;
  for (engine::BoxCollider* c : GameObject::FindObjectsOfType<engine::BoxCollider>()) {
    if (!c->enabled() || !IsObstacle(c)) continue;
    const engine::Bounds b = c->bounds();
    if (b.size().y < kLowestObstacle) continue;
    const Vector3 lo = b.min(), hi = b.center + b.extents;
    boxes.push_back({lo.x, lo.z, hi.x, hi.z});
  }
  const Vector3 lo = g.min(), hi = g.center + g.extents;
  grid_.Build(lo.x, lo.z, hi.x, hi.z, kGridCell, boxes, kLeaderMargin);
  gridBuiltAt_ = engine::Time::timeAsDouble;
  path_.clear();
}

Vector3 AutoplayBot::NextWaypoint(Vector3 leader, Vector3 goal, float standOff) {
  const double now = engine::Time::timeAsDouble;
  if (!grid_.Built() || now - gridBuiltAt_ > kGridRefresh || now < gridBuiltAt_) BuildGrid();
  if (!grid_.Built()) return leader;
  const bool goalMoved = engine::Math::Magnitude(goal - pathGoal_) > kReplanDistance;
  if (path_.empty() || goalMoved || now - pathAt_ > kReplanTime) {
    const float reach = std::max(standOff - 1.0f, kArrive);
    path_ = grid_.FindPath(leader, goal, reach);
    pathGoal_ = goal;
    pathAt_ = now;
  }
  while (!path_.empty() && engine::Math::Magnitude(path_.front() - leader) < kGridCell)
    path_.erase(path_.begin());
  if (path_.empty()) return grid_.LineFree(leader, goal) ? goal : leader;
  // The farthest of the next few path cells in plain sight: cuts the grid's zigzag.
  Vector3 best = path_.front();
  for (size_t i = 1; i < std::min(path_.size(), kLookAhead); ++i)
    if (grid_.LineFree(leader, path_[i])) best = path_[i];
  return best;
}

void AutoplayBot::Record() {
  const DataInGameHandler* data = DataInGameHandler::Instance();
  const ScoreHandler* score = ScoreHandler::Instance();
  if (!data || !score) return;
  // Each level scene has its own controller: a new one is a new run, also of the same level.
  const int controller = CanvasLevel::Instance() ? CanvasLevel::Instance()->InstanceId() : 0;
  if (controller != runController_) {
    runController_ = controller;
    run_ = Run{};
    delivering_ = false;
    sweepUntil_ = unstuckUntil_ = 0.0;
    grid_ = GridPathfinder{};  // a new level: a new map
    path_.clear();
    givenUp_.clear();
    chosenTarget_ = 0;
    run_.level = data->IdLevelToPlay;
    run_.mission = int16_t(MissionOfLevel());
    run_.require = score->MissionRequireValue;
  }
  run_.reached = score->MissionValueCollector;
  if (run_.timeLeftAtRequirement < 0.0f && run_.reached >= run_.require)
    if (const CanvasLevel* level = CanvasLevel::Instance())
      run_.timeLeftAtRequirement = level->timeCountDown;
}

bool AutoplayBot::ChooseGoal(Vector3 leader, Vector3& goal, float& standOff) {
  const int mission = MissionOfLevel();
  const int horde = ILevelController::Instance()->GetZombiesCount();
  const char* targetTag = nullptr;
  float targetStandOff = 0.0f;
  switch (mission) {
    case IDMission::KILL_SOLDIER:
      targetTag = Tag::TAG_Soldier;
      break;  // his touch kills
    case IDMission::DESTROY_VEHICLE:
      targetTag = Tag::TAG_Car;
      targetStandOff = kFaceAndThrowLow;
      break;
    case IDMission::DESTROY_BUILDING:
      targetTag = Tag::TAG_House;
      targetStandOff = kFaceAndThrow;
      break;
    case IDMission::REALSE_ZOMBIE:
    case IDMission::BLOWN_PLANE:
      targetTag = Tag::TAG_Collect_Mission;
      break;
    default:
      break;
  }
  Vector3 human(0.0f), target(0.0f);
  float humanDist = 0.0f, targetDist = 0.0f;
  const bool hasHuman = Nearest(Tag::TAG_Human, leader, human, humanDist);
  const double now = engine::Time::timeAsDouble;
  auto givenUp = [&](const GameObject* go) {
    auto it = givenUp_.find(go->InstanceId());
    return it != givenUp_.end() && now < it->second;
  };
  int targetId = 0;
  bool hasTarget =
      targetTag && Nearest(targetTag, leader, target, targetDist, false, givenUp, &targetId);
  if (hasTarget && mission == IDMission::DESTROY_BUILDING) {
    // The house that falls soonest: near, and with few hit points left.
    float best = std::numeric_limits<float>::max();
    for (GameObject* go : GameObject::FindGameObjectsWithTag(Tag::TAG_House)) {
      if (givenUp(go)) continue;
      const House* house = go->GetComponent<House>();
      const Vector3 p = Flat(go->transform()->position());
      const float d = engine::Math::Magnitude(p - leader);
      const float score = d + kHitPointWeight * (house ? house->hitPoint : 0.0f);
      if (score < best) {
        best = score;
        target = p;
        targetDist = d;
        targetId = go->InstanceId();
      }
    }
  }
  const bool feedsPoints = mission == IDMission::REALSE_ZOMBIE || mission == IDMission::BLOWN_PLANE;
  if (hasTarget && feedsPoints) {
    // A point that is away comes back soon: wait for it, growing the horde, rather than cross
    // the map to a free one much farther off.
    Vector3 free(0.0f);
    float freeDist = 0.0f;
    hasTarget = Nearest(targetTag, leader, free, freeDist, true) &&
                freeDist <= targetDist + kDetourToFreePoint;
    target = free;
    targetDist = freeDist;
  }
  // The horde first, then the targets until the horde is spent; a target that is thrown at
  // is also taken on the way when it is close.
  if (run_.reached != lastReached_) {
    lastReached_ = run_.reached;
    lastProgressTime_ = now;
  }
  // A mission point takes 20 at a time: a horde of that many and a margin fills it in one go.
  const int32_t gather = feedsPoints ? hordeToGather + hordeToGather / 2 : hordeToGather;
  if (horde >= gather && !delivering_) {
    delivering_ = true;
    lastProgressTime_ = now;
  }
  if (horde <= hordeSpent) delivering_ = false;
  // Feeding points that take nobody (the horde stays outside them): gather more first.
  if (feedsPoints && delivering_ && now - lastProgressTime_ > kStallTime) delivering_ = false;
  const bool onTheWay = !feedsPoints && targetDist < 12.0f;
  if (hasTarget && (delivering_ || !hasHuman || onTheWay)) {
    // A target thrown at for long without any count (something is in the way, or the throws
    // miss it): leave it be for a while and take another.
    if (targetId != chosenTarget_) {
      chosenTarget_ = targetId;
      chosenAt_ = now;
    }
    if (!feedsPoints && now - std::max(chosenAt_, lastProgressTime_) > kGiveUpTime) {
      givenUp_[targetId] = now + kGiveUpFor;
      chosenTarget_ = 0;
    }
    aim_ = Aim::MissionTarget;
    goal = target;
    standOff = targetStandOff;
    if (mission == IDMission::DESTROY_BUILDING) {
      // Houses are big: measure the stand-off from the wall, not from the centre.
      for (GameObject* go : GameObject::FindGameObjectsWithTag(Tag::TAG_House)) {
        if (Flat(go->transform()->position()) != target) continue;
        if (auto* c = go->GetComponent<engine::Collider>()) {
          const Vector3 wall = ClosestOnBox(c->bounds(), leader);
          standOff += engine::Math::Magnitude(target - wall);
        }
        break;
      }
    }
    return true;
  }
  if (hasHuman && feedsPoints && targetTag) {
    // Gather near the points, so the full horde has no long way to them.
    Vector3 point(0.0f);
    float pointDist = 0.0f;
    if (Nearest(targetTag, leader, point, pointDist)) {
      float best = std::numeric_limits<float>::max();
      for (GameObject* go : GameObject::FindGameObjectsWithTag(Tag::TAG_Human)) {
        const Vector3 p = Flat(go->transform()->position());
        const float score =
            engine::Math::Magnitude(p - leader) + 0.7f * engine::Math::Magnitude(p - point);
        if (score < best) {
          best = score;
          human = p;
        }
      }
    }
  }
  if (hasHuman) {
    aim_ = Aim::Humans;
    goal = human;
    standOff = 0.0f;
    return true;
  }
  return false;
}

Vector3 AutoplayBot::Avoid(Vector3 leader, Vector3 heading) const {
  Vector3 push(0.0f);
  for (engine::Collider* c :
       engine::Physics::OverlapSphere(leader + Vector3(0, 1, 0), kAvoidRadius)) {
    if (!IsObstacle(c)) continue;
    const Vector3 closest = ClosestOnBox(c->bounds(), leader);
    Vector3 away = leader - closest;
    float d = engine::Math::Magnitude(away);
    if (d < 1e-3f) {  // touching: push out from the box's centre
      away = leader - Flat(c->bounds().center);
      d = std::max(engine::Math::Magnitude(away), 1e-3f);
    }
    const Vector3 n = away / d;
    const float weight = (kAvoidRadius - std::min(d, kAvoidRadius)) / kAvoidRadius;
    // Only what lies ahead matters; slide along it on the side the heading already leans to.
    if (glm::dot(heading, n) > 0.2f) continue;
    Vector3 tangent(-n.z, 0.0f, n.x);
    if (glm::dot(tangent, heading) < 0.0f) tangent = -tangent;
    push += (n * 0.8f + tangent * 1.2f) * weight;
  }
  return push;
}
