/*
 * Gives each test a known starting state and takes it down again, and turns captured log lines
 * into results a test can check. The sink installed in SetUp fills the list of lines and, for
 * errors, a second list as well. LoggedMessages reads on from where it last stopped, so a test
 * that clears the lines and then wants messages must also set that position back to zero. NewRun
 * can be called in the middle of a test to drop what is in memory, so that the next use has to
 * start from the files and the store.
 */
#pragma once
// Shared set-up of the server-link tests: an empty world, an empty in-memory store, a fresh
// null device, a private data folder for the queue file, and every log line captured.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Json.h"
#include "engine/core/Runtime.h"
#include "engine/device/Device.h"
#include "engine/device/NullDeviceBackend.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/net/NetManager.h"
#include "game/net/NetReset.h"

class NetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Runtime::Get().Reset();
    DADav::NetReset::Hook();
    DADav::NetReset::ResetAll();
    engine::PlayerPrefs::DeleteAll();
    engine::Device::SetBackend(nullptr);
    engine::Application::platform = engine::RuntimePlatform::LinuxPlayer;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id keeps test programs that run side by side apart, and the suite and test names
    // keep the tests of one program apart.
    dataDir =
        std::filesystem::temp_directory_path() / ("horde-net-" + std::to_string(::getpid()) + "-" +
                                                  info->test_suite_name() + "-" + info->name());
    // A run that crashed may have left a folder of the same name behind, and an old queue file in
    // it would be loaded as this test's own.
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    savedDataPath = engine::Application::persistentDataPath;
    engine::Application::persistentDataPath = dataDir.string();
    // Installed last, so lines written by the resets above do not count as the test's output.
    engine::Debug::SetSink([this](engine::LogType type, const std::string& line) {
      lines.push_back(line);
      if (type == engine::LogType::Error) errors.push_back(line);
    });
  }
  void TearDown() override {
    // The reset runs while the sink and the data folder still exist. The sink must then go,
    // because it holds a pointer to this fixture.
    engine::Runtime::Get().Reset();
    engine::Debug::SetSink(nullptr);
    engine::PlayerPrefs::DeleteAll();
    engine::Device::SetBackend(nullptr);
    engine::Application::persistentDataPath = savedDataPath;
    std::filesystem::remove_all(dataDir);
  }

  // A new run of the game: every cache and the link are dropped, the store and files stay.
  static void NewRun() { engine::Runtime::Get().Reset(); }

  engine::NullDeviceBackend& Device() { return *engine::Device::NullBackend(); }
  std::filesystem::path QueueFile() const { return dataDir / "ImportantMessage"; }

  bool Logged(const std::string& text) const {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
  }
  int CountLogged(const std::string& text) const {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
      return l.find(text) != std::string::npos;
    }));
  }
  // The JSON of every message handed to the link since the last call (its third log line).
  std::vector<engine::Json> LoggedMessages() {
    std::vector<engine::Json> out;
    // The brace is part of the pattern, so other lines in the same colour, such as the one about
    // not being online, are passed over.
    const std::string open = "<color=#0092cc>{";
    for (size_t i = scanned; i < lines.size(); ++i) {
      if (lines[i].rfind(open, 0) != 0) continue;
      // One character less than the pattern is cut off, which keeps the opening brace. The closing
      // tag is removed next, leaving plain JSON.
      std::string text = lines[i].substr(open.size() - 1);
      text.resize(text.size() - std::string("</color>").size());
      out.push_back(engine::Json::parse(text));
    }
    scanned = lines.size();
    return out;
  }

  // A file that cannot be opened gives an empty vector, the same as an empty file.
  static std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }

  std::filesystem::path dataDir;
  std::string savedDataPath;
  std::vector<std::string> lines;
  std::vector<std::string> errors;
  size_t scanned = 0;
};
