/*
 * Holds compile-time gameplay constants, with no state and no instances. The level HUD, for one,
 * takes its horde colour thresholds from here.
 */
#pragma once
// Gameplay constants. Types are as declared: the two capacities are 16-bit like the counters
// they bound. SOlDIER is spelled with a lower-case l in three names.
#include <cstdint>

class NumberConfig {
 public:
  NumberConfig() = delete;

  static constexpr int CONSTANT_CREEP_LAYER = 10;
  static constexpr int CONSTANT_BULLET_LAYER = 12;
  // Compare it with a squared distance, so no square root is needed: 4500 is a radius of about 67
  // units, and doubling the value widens that radius only about 1.41 times.
  static constexpr float CONSTANT_VISIBLE_RANGE = 4500.0f;  // squared ground-plane distance
  static constexpr float CONSTANT_ZOMBIE_BULLET_FORCE = 75.0f;
  static constexpr float CONSTANT_ZOMBIEROZIDOR_SPEED = 7.5f;
  // Both thresholds are inclusive lower bounds, and yellow must stay below red: CanvasLevel tests
  // red first, so 149 zombies show yellow and 150 show red.
  static constexpr int CONSTANT_ZOMBIEPROGRESS_YELLOW = 75;
  static constexpr int CONSTANT_ZOMBIEPROGRESS_RED = 150;
  static constexpr int16_t CONSTANT_ESCAPE_LIMITATION = 20;
  static constexpr float CONSTANT_ESCAPE_REST_TIME = 30.0f;
  static constexpr float CONSTANT_ESCAPE_TRANSPORT_TIME = 5.0f;
  static constexpr float CONSTANT_ESCAPE_UPLOAD_TIME = 0.1f;
  static constexpr int16_t CONSTANT_CANON_LIMITATION = 20;
  static constexpr float CONSTANT_CANON_REST_TIME = 10.0f;
  static constexpr float CONSTANT_CANON_UPLOAD_TIME = 0.2f;
  static constexpr float CONSTANT_CANON_BULLETFLYING_TIME = 1.5f;
  static constexpr float CONSTANT_HUMAN_SPAWN_TIME = 0.2f;
  static constexpr int CONSTANT_NUMBER_OF_RANDOM_HUMAN = 1;
  static constexpr int CONSTANT_NUMBER_OF_RANDOM_CAR = 1;
  static constexpr int CONSTANT_NUMBER_OF_SOlDIER = 1;
  static constexpr int CONSTANT_SOlDIER_HP = 1;
  static constexpr int CONSTANT_SOlDIER_DAMAGE = 1;
  static constexpr int CONSTANT_NUMBER_OF_MAD_POLICE_CAR = 1;
  static constexpr float CONSTANT_MAD_POLICE_SPEED = 20.0f;
  static constexpr int CONSTANT_MAD_POLICE_DAMAGE = 2;
  static constexpr int CONSTANT_MAD_POLICE_HP = 2;
  static constexpr int CONSTANT_MAD_POLICE_CAPACITY = 4;
  static constexpr int CONSTANT_METEOR_DAMAGE = 2;
};
