/*
 * Loads a data file in two separate steps: ReadText gets the bytes after checking the path and
 * size, and ParseVersioned turns text into a JSON object of a known version. Both return false
 * with a reason in error and log nothing themselves. The checks run from cheap to costly, so
 * unsuitable input is refused before it is read or parsed.
 */
#include "game/data/DataFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#include "engine/core/JsonText.h"

bool DataFile::ReadText(const std::string& path, std::string& text, std::string& error) {
  namespace fs = std::filesystem;
  // The filesystem overloads taking an error code report failure through it instead of throwing.
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (ec || !fs::exists(status)) {
    error = "file not found";
    return false;
  }
  if (!fs::is_regular_file(status)) {
    error = "not a regular file";
    return false;
  }
  const std::uintmax_t size = fs::file_size(path, ec);
  if (ec) {
    error = "cannot read the file size: " + ec.message();
    return false;
  }
  // Tested before reading, so an oversized file is never loaded into memory; one of exactly
  // kMaxBytes still passes.
  if (size > kMaxBytes) {
    error = "file is " + std::to_string(size) + " bytes, more than a data file can be (" +
            std::to_string(kMaxBytes) + ")";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = std::string("cannot open the file: ") + std::strerror(errno);
    return false;
  }
  std::ostringstream buffer;
  buffer << in.rdbuf();
  // An empty file is not a read error: it yields empty text, which ParseVersioned then refuses.
  if (in.bad()) {
    error = "read error";
    return false;
  }
  text = buffer.str();
  return true;
}

bool DataFile::ParseVersioned(const std::string& text, int64_t knownVersion, engine::Json& out,
                              std::string& error) {
  // Measured on the raw text, before the parser builds any tree from it.
  if (!engine::JsonText::DepthWithin(text, kMaxDepth)) {
    error = "malformed: nested deeper than " + std::to_string(kMaxDepth) + " levels";
    out = nullptr;
    return false;
  }
  // A member named twice would silently keep the last one: refused, naming it.
  std::vector<std::set<std::string>> members;
  std::string duplicate;
  // Keeps a stack with one set of names per open object, so names are compared only within the
  // same object. {"a": {"a": 1}} passes, while {"a": 1, "a": 2} records "a" as the duplicate. Only
  // the first duplicate is kept for the message.
  auto watch = [&](int, engine::Json::parse_event_t event, engine::Json& parsed) {
    using Event = engine::Json::parse_event_t;
    if (event == Event::object_start) {
      members.emplace_back();
    } else if (event == Event::object_end) {
      if (!members.empty()) members.pop_back();
    } else if (event == Event::key && !members.empty() && duplicate.empty() &&
               !members.back().insert(parsed.get<std::string>()).second) {
      duplicate = parsed.get<std::string>();
    }
    // Returning false would make the parser discard the value.
    return true;
  };
  try {
    out = engine::Json::parse(text, watch);
    if (!duplicate.empty()) {
      error = "malformed: the member \"" + duplicate + "\" appears twice in one object";
      out = nullptr;
      return false;
    }
  } catch (const engine::Json::exception& e) {
    // The library's text carries the line and column of the fault.
    error = std::string("malformed JSON: ") + e.what();
    out = nullptr;
    return false;
  }
  if (!out.is_object()) {
    error = std::string("malformed: the top level must be a JSON object, found ") + out.type_name();
    return false;
  }
  auto version = out.find(kVersionMember);
  if (version == out.end()) {
    error = std::string("no \"") + kVersionMember + "\" member; cannot tell the format version";
    return false;
  }
  if (!version->is_number_integer()) {
    error = std::string("\"") + kVersionMember + "\" must be an integer, found " + version->dump();
    return false;
  }
  // Compared in the type the parser stored. Read as signed, 18446744073709551615 would become -1
  // and could match a known version of -1; the test for a non-negative knownVersion closes the
  // same gap from the other side.
  const bool known = version->is_number_unsigned()
                         ? knownVersion >= 0 && version->get<uint64_t>() == uint64_t(knownVersion)
                         : version->get<int64_t>() == knownVersion;
  if (!known) {
    error = "unknown format version " + version->dump() + " (this build reads version " +
            std::to_string(knownVersion) + ")";
    return false;
  }
  return true;
}
