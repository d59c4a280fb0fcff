#pragma once
// The level camera's tuning, read from content/data/camera.json: where the camera opens and
// then sits relative to the leader, how it follows, its see-through volume and the walls that
// travel with it (authored for a 9:16 screen). A file that is missing or wrong is reported and
// the built-in values below are used, so a level still plays.
#include <string>
#include <vector>

#include "engine/core/Math.h"

class CameraRigSettings {
 public:
  static constexpr int kFormatVersion = 1;

  struct Piece {
    std::string name;
    engine::Vector3 position{0.0f};  // relative to the group below the camera
    engine::Vector3 size{1.0f};      // box extents
  };

  // Camera position relative to the leader's start when the level opens.
  engine::Vector3 openingOffset{0.0f, 34.0f, -30.0f};
  engine::Vector3 offset{0.0f, 20.0f, -14.0f};
  float smoothSpeed = 1.5f;
  float rotationX = 55.0f;
  float fieldOfView = 60.0f;
  // The see-through volume: width, height, and length along the view from the camera.
  engine::Vector3 volumeSize{3.0f, 3.0f, 22.0f};
  std::vector<Piece> boundary;

  // Parses the file's text. False with a reason naming the member at fault; `out` is then
  // left as it was.
  [[nodiscard]] static bool Read(const std::string& text, CameraRigSettings& out,
                                 std::string& error);
  [[nodiscard]] static bool Load(const std::string& path, CameraRigSettings& out,
                                 std::string& error);
  // camera.json beside the data tables.
  [[nodiscard]] static std::string DefaultPath();
  // Load(DefaultPath()); on a fault logs it and returns the built-in values.
  [[nodiscard]] static CameraRigSettings LoadOrDefaults();
};
