#pragma once
// A fresh data folder per test, the store closed and emptied around it, and the warning and
// error lines logged meanwhile.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/storage/PlayerPrefs.h"

namespace fs = std::filesystem;

inline std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
}

class PrefsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "horde-prefs-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    engine::Debug::SetSink([this](engine::LogType type, const std::string& line) {
      if (type == engine::LogType::Error) errors.push_back(line);
      if (type == engine::LogType::Warning) warnings.push_back(line);
    });
    engine::PlayerPrefs::Close();
    engine::PlayerPrefs::DeleteAll();
  }

  void TearDown() override {
    engine::PlayerPrefs::Close();
    engine::PlayerPrefs::DeleteAll();
    engine::Debug::SetSink(nullptr);
    std::error_code ignored;
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(dir, ignored);
  }

  // What the next start of the game sees.
  void Restart() {
    engine::PlayerPrefs::Close();
    ASSERT_TRUE(engine::PlayerPrefs::Open(dir));
  }

  fs::path File() const { return dir / engine::PlayerPrefs::kFileName; }

  // Damaged stores moved aside in the data folder (their -wal / -shm companions not counted).
  std::vector<fs::path> SetAsideFiles() const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with("settings.db.damaged-") && !name.ends_with("-wal") &&
          !name.ends_with("-shm") && !name.ends_with("-journal")) {
        found.push_back(entry.path());
      }
    }
    return found;
  }

  fs::path dir;
  std::vector<std::string> errors;
  std::vector<std::string> warnings;
};
