#pragma once
// Reading of the versioned JSON data files under content/data: the whole file as text, then a
// JSON object whose "formatVersion" member this build knows. Failures come back as a reason
// text for the caller to log with its own file name; nothing here throws.
#include <cstdint>
#include <string>

#include "engine/core/Json.h"

class DataFile {
 public:
  static constexpr const char* kVersionMember = "formatVersion";
  // A data file larger than this is not ours (a wrong path, most likely).
  static constexpr std::uintmax_t kMaxBytes = std::uintmax_t{16} * 1024 * 1024;
  // The data files nest a few levels deep; far deeper text is damage (and a stack hazard).
  static constexpr int kMaxDepth = 32;

  // Reads the file at path into text. False with a reason when it is missing, not a regular
  // file, too large or unreadable.
  static bool ReadText(const std::string& path, std::string& text, std::string& error);

  // Parses text into out and checks that it is an object whose version member equals
  // knownVersion. False with a reason (JSON syntax error with its position, not an object,
  // no version, unknown version).
  static bool ParseVersioned(const std::string& text, int64_t knownVersion, engine::Json& out,
                             std::string& error);
};
