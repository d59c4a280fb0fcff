#pragma once
// The autoplay bot: plays a level through the on-screen joystick, as a player's thumb would.
// It grows the horde on the nearest humans, then heads for what the level's mission counts
// (soldiers, vehicles, houses, the mission points), turns to face what it wants thrown at,
// steers round houses and walls, and answers the pop-ups as a player who watches no adverts:
// it closes the tutorial and declines the extra time. Lives across scenes (DontDestroyOnLoad)
// and idles outside the level scenes.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "app/autoplay/GridPathfinder.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class AutoplayBot : public engine::Behaviour {
 public:
  // Seconds of real time between two looks at the world (the bot's reaction time).
  float thinkPeriod = 0.1f;
  // Horde size the bot gathers before it leaves the humans for the mission's targets.
  int32_t hordeToGather = 20;
  // Horde size at which the bot goes back to the humans to gather again.
  int32_t hordeSpent = 3;

  // The level being played, as the bot saw it: the mission counter against its requirement and
  // the timer's seconds left when the requirement was first met (-1: not met).
  struct Run {
    int16_t level = -1;
    int16_t mission = 0;
    int16_t require = 0;
    int16_t reached = 0;
    float timeLeftAtRequirement = -1.0f;
  };
  [[nodiscard]] const Run& run() const { return run_; }

  // What the bot is doing, for the log and tests.
  enum class Aim : int32_t { Idle, Humans, MissionTarget, Unstuck };
  [[nodiscard]] Aim aim() const { return aim_; }
  [[nodiscard]] engine::Vector2 stick() const { return stick_; }

  // Creates the bot on its own object that survives scene loads.
  static AutoplayBot* Create();

  void Update() override;

 private:
  void Think();
  void Record();
  bool AnswerPopUps();
  // Where to go, and how close counts as there (0: walk through it).
  bool ChooseGoal(engine::Vector3 leader, engine::Vector3& goal, float& standOff);
  engine::Vector3 Avoid(engine::Vector3 leader, engine::Vector3 heading) const;
  void Steer(engine::Vector2 v);
  void BuildGrid();
  // Where to walk next on the way to `goal` round the houses; `leader` when there is no path.
  engine::Vector3 NextWaypoint(engine::Vector3 leader, engine::Vector3 goal, float standOff);

  GridPathfinder grid_;
  double gridBuiltAt_ = 0.0;
  std::vector<engine::Vector3> path_;
  engine::Vector3 pathGoal_{0.0f};
  double pathAt_ = 0.0;
  Run run_;
  int runController_ = 0;  // instance id of the level controller the run belongs to
  Aim aim_ = Aim::Idle;
  engine::Vector2 stick_{0.0f};
  double nextThink_ = 0.0;
  // Stuck detection: where the leader was at the last check, and the escape in progress.
  engine::Vector3 lastCheckPos_{0.0f};
  double lastCheckTime_ = 0.0;
  double unstuckUntil_ = 0.0;
  engine::Vector3 unstuckDir_{0.0f};
  int unstuckSide_ = 1;
  bool wantsToMove_ = false;
  bool delivering_ = false;  // gathered: heading for the mission's targets
  int16_t lastReached_ = 0;
  double lastProgressTime_ = 0.0;
  double sweepUntil_ = 0.0;
  int chosenTarget_ = 0;  // instance id of the target being worked on
  double chosenAt_ = 0.0;
  std::map<int, double> givenUp_;  // instance id -> game time until which it is left be
  engine::Vector3 sweepDir_{0.0f};
};
