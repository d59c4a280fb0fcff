#pragma once
// Ids of the scene-authored tweens that are restarted by id (every tween with the id rewinds).

class TweenKey {
 public:
  TweenKey() = delete;

  static constexpr const char* TWEEN_TweenAddZombie = "TweenAddZombie";
  static constexpr const char* TWEEN_TweenShakeCamera = "TweenShakeCamera";
  static constexpr const char* TWEEN_ChangeColorTimeText = "ChangeColorTimeText";
  static constexpr const char* TWEEN_ChangeScaleTimeText = "ChangeScaleTimeText";
};
