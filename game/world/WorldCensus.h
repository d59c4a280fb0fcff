#pragma once
// What is in the level now, for the headless dump and for tests: the leader's and the main
// camera's positions and the number of active actors of each kind.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

class WorldCensus {
 public:
  std::optional<engine::Vector3> leader;  // the object tagged "Rozidor"
  std::optional<engine::Vector3> camera;  // the main camera
  int zombies = 0;                        // horde members, thrown and dying ones included
  int humans = 0;                         // walking humans
  int stunnedHumans = 0;
  int soldiers = 0;
  int cars = 0;  // civilian cars
  int policeCars = 0;
  int meteors = 0;
  int houses = 0;  // standing

  // The active mission points (escape trucks, cannons) in creation order.
  struct MissionPoint {
    std::string name;
    engine::Vector3 position{0.0f};
    std::string state;  // "ready", "loading" or "away"
    int load = 0;       // zombies loaded since the last departure
    int capacity = 0;
    bool indicator = false;  // its guiding indicator is shown
  };
  std::vector<MissionPoint> missionPoints;

  [[nodiscard]] static WorldCensus Take();
};
