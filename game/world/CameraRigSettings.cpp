/*
 * Turns the camera's JSON text into a CameraRigSettings, all or nothing. LoadOrDefaults takes the
 * path from DefaultPath, Load reads the text and Read checks it member by member through Number
 * and Vector. The first fault stops the reading, and its reason travels back through error to
 * LoadOrDefaults, which logs it.
 */
#include "game/world/CameraRigSettings.h"

#include <cmath>
#include <filesystem>
#include <optional>

#include "engine/core/Debug.h"
#include "engine/core/Json.h"
#include "game/data/DataFile.h"
#include "game/data/ResourceHandler.h"

namespace {

using engine::Json;
using engine::Vector3;

// min is inclusive and appears in the message: a fieldOfView of 0.5 is refused as needing at least
// 1.000000. out is written only on success.
bool Number(const Json& parent, const char* key, float& out, std::string& error, float min) {
  auto it = parent.find(key);
  if (it == parent.end()) return true;  // keeps the built-in value
  if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < min) {
    error = std::string("\"") + key + "\" must be a number of at least " + std::to_string(min);
    return false;
  }
  out = it->get<float>();
  return true;
}

// [x, y, z] of finite numbers; with `positive` each above 0.
bool Vector(const Json& parent, const char* key, Vector3& out, std::string& error,
            bool positive = false, bool required = false) {
  // A missing member is a fault only when required; otherwise it passes and out keeps its value.
  auto it = parent.find(key);
  if (it == parent.end()) {
    if (required) error = std::string("\"") + key + "\" is missing";
    return !required;
  }
  bool ok = it->is_array() && it->size() == 3;
  Vector3 v(0.0f);
  for (size_t i = 0; ok && i < 3; ++i) {
    const Json& c = (*it)[i];
    ok = c.is_number() && std::isfinite(c.get<double>()) && (!positive || c.get<double>() > 0.0);
    if (ok) v[static_cast<int>(i)] = c.get<float>();
  }
  if (!ok) {
    error = std::string("\"") + key + "\" must be [x, y, z] of " +
            (positive ? "numbers above 0" : "numbers");
    return false;
  }
  out = v;
  return true;
}

}  // namespace

bool CameraRigSettings::Read(const std::string& text, CameraRigSettings& out, std::string& error) {
  Json root;
  if (!DataFile::ParseVersioned(text, kFormatVersion, root, error)) return false;
  // Work goes on in a copy, which gives both rules at once: members missing from the text keep the
  // caller's values, and a failure leaves out untouched.
  CameraRigSettings s = out;
  if (!Vector(root, "openingOffset", s.openingOffset, error) ||
      !Vector(root, "offset", s.offset, error) ||
      !Number(root, "smoothSpeed", s.smoothSpeed, error, 0.0f) ||
      !Number(root, "rotationX", s.rotationX, error, -90.0f) ||
      !Number(root, "fieldOfView", s.fieldOfView, error, 1.0f) ||
      !Vector(root, "volumeSize", s.volumeSize, error, true))
    return false;
  // Number checks only the lower bound. A rotationX of 90 passes, a fieldOfView of 180 does not.
  if (s.rotationX > 90.0f || s.fieldOfView >= 180.0f) {
    error = "\"rotationX\" must lie in [-90, 90] and \"fieldOfView\" below 180";
    return false;
  }
  if (auto it = root.find("boundary"); it != root.end()) {
    if (!it->is_array()) {
      error = "\"boundary\" must be a list of pieces";
      return false;
    }
    // A list in the file replaces the caller's pieces whole, so an empty list means no walls;
    // without the member the old pieces stay.
    s.boundary.clear();
    for (size_t i = 0; i < it->size(); ++i) {
      const Json& p = (*it)[i];
      Piece piece;
      const std::string where = "boundary piece " + std::to_string(i) + ": ";
      auto name = p.is_object() ? p.find("name") : p.end();
      if (!p.is_object() || name == p.end() || !name->is_string() ||
          name->get<std::string>().empty()) {
        error = where + "needs a \"name\"";
        return false;
      }
      piece.name = name->get<std::string>();
      if (!Vector(p, "position", piece.position, error, false, true) ||
          !Vector(p, "size", piece.size, error, true, true)) {
        // Gives, for example: boundary piece 2: "size" is missing. Counting starts at 0.
        error = where + error;
        return false;
      }
      s.boundary.push_back(piece);
    }
  }
  out = std::move(s);
  return true;
}

bool CameraRigSettings::Load(const std::string& path, CameraRigSettings& out, std::string& error) {
  std::string text;
  if (!DataFile::ReadText(path, text, error)) return false;
  return Read(text, out, error);
}

std::string CameraRigSettings::DefaultPath() {
  return (std::filesystem::path(ResourceHandler::GetDataPath()).parent_path() / "camera.json")
      .string();
}

CameraRigSettings CameraRigSettings::LoadOrDefaults() {
  CameraRigSettings s;
  std::string error;
  const std::string path = DefaultPath();
  // A failed Load leaves s at the built-in values, whose boundary is empty, so the camera then has
  // no walls.
  if (!Load(path, s, error))
    engine::Debug::LogError("Camera settings " + path + ": " + error +
                            "; the built-in camera is used");
  return s;
}
