// The data-table holder: loads the shipped tables and art, survives a missing or broken file
// with empty tables, and keeps the first holder's tables when another one is created.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "game/data/Deserializer.h"
#include "game/data/ResourceHandler.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kShippedTables = HORDE_SOURCE_DIR "/content/data/tables.json";

// Data and art paths, the filled tables, the runtime and the log sink are process-wide, so each
// test starts and ends by resetting them; a leftover would change what the next holder loads.
class ResourceHandlerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Runtime::Get().Reset();
    engine::SceneManager::CreateActiveScene("Boot");
    // Tables outlive a runtime reset, as the last test shows, so they are emptied separately here.
    Deserializer::Clear();
    ResourceHandler::SetDataPath("");
    ResourceHandler::SetArtPath("");
    // The sink holds this fixture's address, so TearDown has to take it off before the fixture is
    // destroyed. Only errors are kept.
    engine::Debug::SetSink([this](engine::LogType type, const std::string& line) {
      if (type == engine::LogType::Error) errors.push_back(line);
    });
    // One folder per test and process: ctest runs the tests of this file in parallel.
    dir = fs::path(HORDE_BINARY_DIR) /
          ("resource-handler-test-" +
           std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
           std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    engine::Runtime::Get().Reset();
    Deserializer::Clear();
    ResourceHandler::SetDataPath("");
    ResourceHandler::SetArtPath("");
    engine::Debug::SetSink(nullptr);
    fs::remove_all(dir);
  }
  std::string Write(const std::string& name, const std::string& text) {
    const fs::path file = dir / name;
    // The temporary stream closes at the end of this statement, so the text is written out before
    // the path is handed on.
    std::ofstream(file) << text;
    return file.string();
  }
  // A plain, case-sensitive substring search; one matching line is enough.
  bool ErrorMentions(const std::string& word) const {
    for (const std::string& line : errors)
      if (line.find(word) != std::string::npos) return true;
    return false;
  }

  fs::path dir;
  std::vector<std::string> errors;
};

TEST_F(ResourceHandlerTest, LoadsTheShippedTablesAndArtWhenCreated) {
  ResourceHandler::SetDataPath(kShippedTables);
  // No art path was set: it is derived from the data path, as art.json in the same folder.
  EXPECT_EQ(ResourceHandler::GetArtPath(), HORDE_SOURCE_DIR "/content/data/art.json");
  ResourceHandler* holder = ResourceHandler::Instance();
  ASSERT_NE(holder, nullptr);
  EXPECT_TRUE(holder->AreTablesLoaded());
  EXPECT_TRUE(holder->IsArtLoaded());
  EXPECT_EQ(LevelRequirementSheet::GetDictionary().size(), 20u);
  EXPECT_EQ(SkinListSheet::GetDictionary().size(), holder->scriptableData.SkinLists.size());
  // Compares addresses: the lookup must hand out the holder's own row, not a copy.
  EXPECT_EQ(&LevelRewardSheet::Get(3), holder->scriptableData.LevelRewards[3].get());
  const std::string& mesh = SkinListSheet::Get(0).meshName;
  ASSERT_NE(holder->GetSOSkinMeshList().GetSkinMesh(mesh), nullptr);
  EXPECT_NE(holder->GetSOIconGeneList().GetGeneIcon(0), nullptr);
  // The front() call is evaluated only when the check fails, so never on an empty list.
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(ResourceHandlerTest, TheDefaultPathIsTheSourceTreesTables) {
  // Compares the files themselves, because the two paths may be spelled differently.
  EXPECT_TRUE(fs::equivalent(ResourceHandler::DefaultDataPath(), kShippedTables));
  EXPECT_EQ(ResourceHandler::GetDataPath(), ResourceHandler::DefaultDataPath());
  // Set before the data path, to show that a derived art path does not overwrite an explicit one.
  ResourceHandler::SetArtPath("/elsewhere/art.json");
  ResourceHandler::SetDataPath("/data/tables.json");
  EXPECT_EQ(ResourceHandler::GetArtPath(), "/elsewhere/art.json");
}

TEST_F(ResourceHandlerTest, AMissingOrBrokenFileIsReportedAndLeavesEmptyTables) {
  struct Case {
    const char* name;
    std::string path;
  };
  // One path serves as both tables file and art file, so each kind of fault hits both loads.
  const Case cases[] = {
      {"missing", (dir / "none.json").string()},
      {"not JSON", Write("broken.json", "{\"formatVersion\": 1, \"SkinLists\": [")},
      {"unknown version", Write("future.json", "{\"formatVersion\": 99}")},
      {"a folder", dir.string()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops the holder of the previous case, so that Instance() creates a new one and loads from
    // the path set below.
    engine::Runtime::Get().Reset();
    engine::SceneManager::CreateActiveScene("Boot");
    errors.clear();
    ResourceHandler::SetDataPath(c.path);
    ResourceHandler::SetArtPath(c.path);
    ResourceHandler* holder = ResourceHandler::Instance();
    ASSERT_NE(holder, nullptr);
    EXPECT_FALSE(holder->AreTablesLoaded());
    EXPECT_FALSE(holder->IsArtLoaded());
    EXPECT_TRUE(ErrorMentions(c.path)) << "the report names the file";
    EXPECT_TRUE(ErrorMentions("empty tables"));
    EXPECT_TRUE(SkinListSheet::GetDictionary().empty());
    EXPECT_TRUE(LevelRequirementSheet::GetDictionary().empty());
    EXPECT_TRUE(holder->GetSOSkinImageList().textures.empty());
    EXPECT_EQ(holder->GetSOIconGeneList().GetGeneIcon(0), nullptr);
    engine::Runtime::Get().Step();  // the game goes on
  }
}

TEST_F(ResourceHandlerTest, ALaterCopyAndALaterRunKeepTheFirstTables) {
  ResourceHandler::SetDataPath(kShippedTables);
  ResourceHandler* first = ResourceHandler::Instance();
  // A scene that holds another holder: the copy goes, the first stays with its tables.
  engine::GameObject::Create("Second Holder")->AddComponent<ResourceHandler>();
  engine::Runtime::Get().Step();
  EXPECT_EQ(ResourceHandler::Instance(), first);
  EXPECT_EQ(engine::GameObject::FindObjectsOfType<ResourceHandler>().size(), 1u);
  EXPECT_EQ(LevelRequirementSheet::GetDictionary().size(), 20u);

  // A fresh run in the same process finds the tables filled and keeps them without a fault.
  engine::Runtime::Get().Reset();
  // Unlike SetUp, nothing calls Deserializer::Clear here, so the new holder meets tables that are
  // already filled and must report them as loaded without logging an error.
  engine::SceneManager::CreateActiveScene("Boot");
  ResourceHandler* next = ResourceHandler::Instance();
  EXPECT_TRUE(next->AreTablesLoaded());
  EXPECT_EQ(LevelRequirementSheet::GetDictionary().size(), 20u);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
