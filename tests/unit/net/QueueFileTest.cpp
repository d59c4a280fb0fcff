// The important-message queue and its file: offline messages wait there in order, across
// runs; rewrites are atomic; an unreadable file is set aside and the game goes on.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "game/net/CSAdLog.h"
#include "game/net/CSFCMReceivedLog.h"
#include "game/net/CSInAppLog.h"
#include "game/net/CSLevelLog.h"
#include "game/net/CSResourceLog.h"
#include "game/net/CSUpdateAdLog.h"
#include "game/net/NetManager.h"
#include "tests/unit/net/NetFixture.h"

using namespace DADav;
using engine::Json;

namespace {

class QueueFileTest : public NetTest {
 protected:
  static CSAdLog Ad(const std::string& where) {
    CSAdLog log;
    log.sessionId = "s-" + where;
    log.type = "RewardedVideo";
    log.adWhere = where;
    log.level = 3;
    return log;
  }
  // The adWhere of every CSAdLog in the file, in order.
  std::vector<std::string> FileQueue() {
    std::vector<std::string> out;
    for (const auto& m : NetManager::BytesToObject(ReadBytes(QueueFile())))
      out.push_back(m->ToJson().value("adWhere", m->TypeName()));
    return out;
  }
  std::vector<std::filesystem::path> SetAsideFiles() {
    std::vector<std::filesystem::path> out;
    for (const auto& e : std::filesystem::directory_iterator(dataDir))
      if (e.path().filename().string().rfind("ImportantMessage.damaged-", 0) == 0)
        out.push_back(e.path());
    return out;
  }
};

}  // namespace

TEST_F(QueueFileTest, ImportantMessagesWaitOfflineInOrderAndOrdinaryOnesAreDropped) {
  Ad("a").Send(true);
  Ad("b").Send(true);
  CSLevelLog().Send(false);
  EXPECT_EQ(CountLogged("<color=#0092cc>TarvoSDK: Not online</color>"), 1);
  EXPECT_EQ(NetManager::Instance().queueImportantMessage.size(), 2u);
  EXPECT_EQ(FileQueue(), (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(errors.empty());
}

TEST_F(QueueFileTest, AQueueLeftByAnEarlierRunIsLoadedBeforeTheNextMessageIsAppended) {
  Ad("a").Send(true);
  Ad("b").Send(true);
  NewRun();
  EXPECT_FALSE(NetManager::HasInstance());
  Ad("c").Send(true);
  EXPECT_EQ(FileQueue(), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(QueueFileTest, EveryStorableTypeSurvivesTheFileWithItsFieldsAndClientTime) {
  CSAdLog ad = Ad("gift");
  CSInAppLog inApp;
  inApp.productId = "p1";
  inApp.purchaseToken = "tok-secret";
  CSResourceLog resource;
  resource.itemType = "gene";
  resource.detail = {{"source", "Gift"}};
  CSUpdateAdLog update;
  update.status = "Success";
  CSFCMReceivedLog fcm;
  fcm.gameRunning = true;
  ad.clientTime = 122400250;
  std::deque<std::unique_ptr<CSMessage>> queue;
  for (const CSMessage* m :
       std::initializer_list<const CSMessage*>{&ad, &inApp, &resource, &update, &fcm})
    queue.push_back(m->Clone());

  auto back = NetManager::BytesToObject(NetManager::ObjectToBytes(queue));
  ASSERT_EQ(back.size(), queue.size());
  for (size_t i = 0; i < queue.size(); ++i) {
    EXPECT_EQ(back[i]->TypeName(), queue[i]->TypeName());
    EXPECT_EQ(back[i]->ToJson(), queue[i]->ToJson());  // the token too: it must reach the server
  }
  EXPECT_EQ(back[0]->clientTime, 122400250);  // taken when built, not when sent
  EXPECT_TRUE(NetManager::ObjectToBytes({}).empty());
  EXPECT_TRUE(NetManager::BytesToObject({}).empty());
}

TEST_F(QueueFileTest, OnlyQueueableTypesMayBeSentAsImportant) {
  CSLevelLog level;
  level.Send(true);
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("CSLevelLog cannot wait"), std::string::npos);
  EXPECT_TRUE(Logged("Not online"));
  EXPECT_TRUE(NetManager::Instance().queueImportantMessage.empty());
  EXPECT_FALSE(std::filesystem::exists(QueueFile()));
}

TEST_F(QueueFileTest, ADamagedFileIsReportedSetAsideAndTheGameGoesOn) {
  const std::vector<std::string> damaged = {
      "garbage that is no queue",
      std::string("HIMQ\x07", 5) + "from a newer build",
      std::string("HIMQ\x01", 5) + "\x91\xc1",  // broken MessagePack
      std::string("HIMQ\x01", 5) + "\x91\x82\xa4type\xa7Unknown\xa4" + "data\x80",
  };
  bool versionReported = false;
  for (const std::string& bytes : damaged) {
    SCOPED_TRACE(bytes);
    for (const auto& p : SetAsideFiles()) std::filesystem::remove(p);
    NewRun();
    lines.clear();
    errors.clear();
    WriteBytes(QueueFile(), bytes);

    Ad("new").Send(true);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_TRUE(Logged("Error read file"));
    auto aside = SetAsideFiles();
    ASSERT_EQ(aside.size(), 1u);
    const auto kept = ReadBytes(aside[0]);
    EXPECT_EQ(std::string(kept.begin(), kept.end()), bytes);  // set aside, not deleted
    EXPECT_EQ(FileQueue(), (std::vector<std::string>{"new"}));
    if (bytes[4] == '\x07') versionReported = Logged("unknown format version 7");
  }
  EXPECT_TRUE(versionReported);
}

TEST_F(QueueFileTest, AFailedRewriteKeepsTheOldFileWholeAndTheQueueInMemory) {
  Ad("a").Send(true);
  const auto before = ReadBytes(QueueFile());
  // The new file cannot be created: a directory stands where it would go.
  std::filesystem::create_directory(dataDir / "ImportantMessage.tmp");
  Ad("b").Send(true);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].rfind("Exception caught in process: ", 0), 0u) << errors[0];
  EXPECT_EQ(ReadBytes(QueueFile()), before);
  EXPECT_EQ(NetManager::Instance().queueImportantMessage.size(), 2u);

  // Once the file can be written again, nothing was lost, and the stale file never replaced
  // the newer queue in memory.
  std::filesystem::remove(dataDir / "ImportantMessage.tmp");
  Ad("c").Send(true);
  EXPECT_EQ(FileQueue(), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(QueueFileTest, ALeftoverFromAnInterruptedWriteIsIgnoredAndReplaced) {
  Ad("a").Send(true);
  WriteBytes(dataDir / "ImportantMessage.tmp", "half a file");  // a crash before the rename
  NewRun();
  Ad("b").Send(true);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(FileQueue(), (std::vector<std::string>{"a", "b"}));
  EXPECT_FALSE(std::filesystem::exists(dataDir / "ImportantMessage.tmp"));
}

TEST_F(QueueFileTest, TheFileIsReadableByThePlayerOnly) {
  CSInAppLog inApp;
  inApp.purchaseToken = "tok-secret";
  inApp.Send(true);
  struct stat info {};
  ASSERT_EQ(::stat(QueueFile().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600);
}

TEST_F(QueueFileTest, PushingTheQueueEmptiesTheFile) {
  Ad("a").Send(true);
  NewRun();
  // A session without a socket: the push finds the earlier run's queue, cannot send it (each
  // message gets one ordinary try) and rewrites the file empty.
  NetManager::Instance().StartSession();
  EXPECT_EQ(CountLogged("Not online"), 1);
  EXPECT_TRUE(std::filesystem::exists(QueueFile()));
  EXPECT_EQ(std::filesystem::file_size(QueueFile()), 0u);
  EXPECT_TRUE(NetManager::Instance().queueImportantMessage.empty());
}

TEST_F(QueueFileTest, WithoutADataFolderTheQueueLivesInMemory) {
  engine::Application::persistentDataPath.clear();
  Ad("a").Send(true);
  EXPECT_EQ(NetManager::Instance().queueImportantMessage.size(), 1u);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("no data folder"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(QueueFile()));
}
