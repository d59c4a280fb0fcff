// The important-message queue and its file: offline messages wait there in order, across
// runs; rewrites are atomic; an unreadable file is set aside and the game goes on.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "game/net/CSAdLog.h"
#include "game/net/CSFCMReceivedLog.h"
#include "game/net/CSInAppLog.h"
#include "game/net/CSLevelLog.h"
#include "game/net/CSResourceLog.h"
#include "game/net/CSUpdateAdLog.h"
#include "game/net/ImportantMessageLog.h"
#include "game/net/NetManager.h"
#include "tests/unit/net/NetFixture.h"

using namespace DADav;
using engine::Json;

namespace {

// Each test sends through the public Send and then looks at both places a message can wait: the
// queue held by NetManager and the file, decoded afresh with BytesToObject. After NewRun the
// manager is gone, so whatever a later send finds in the queue must have come from the file.
class QueueFileTest : public NetTest {
 protected:
  // The where text serves as the label by which the tests recognise a message. Tests call Send on
  // the temporary this returns, so the queue has to keep a copy of its own.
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
    // A message without an adWhere field is listed under its type name, so an unexpected type
    // shows up in the comparison instead of vanishing.
    for (const auto& m : NetManager::BytesToObject(ReadBytes(QueueFile())))
      out.push_back(m->ToJson().value("adWhere", m->TypeName()));
    return out;
  }
  // A directory is listed in no fixed order, so this suits counting the files or taking a single
  // one, not comparing sequences.
  std::vector<std::filesystem::path> SetAsideFiles() {
    std::vector<std::filesystem::path> out;
    for (const auto& e : std::filesystem::directory_iterator(dataDir))
      if (e.path().filename().string().rfind("ImportantMessage.damaged-", 0) == 0)
        out.push_back(e.path());
    return out;
  }
};

}  // namespace

// Three messages are sent but just one line says the link is offline: the two important ones are
// queued without it, and the ordinary one is reported and dropped.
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
  // HasInstance asks without creating a manager, which Instance would do. The next Send therefore
  // starts a new one, which must load "a" and "b" before it adds "c".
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
  // A fixed time from long ago can be told apart from one stamped anew while the message is
  // decoded.
  ad.clientTime = 122400250;
  std::deque<std::unique_ptr<CSMessage>> queue;
  // The element type is spelled out because pointers to five different classes share no type that
  // a plain braced list could deduce.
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
  // An empty queue is written as no bytes at all, not as a bare header, and no bytes read back as
  // an empty queue.
  EXPECT_TRUE(NetManager::ObjectToBytes({}).empty());
  EXPECT_TRUE(NetManager::BytesToObject({}).empty());
}

// A wrong use of the flag is reported as an error, after which the message is treated like an
// ordinary one: it meets the offline check and leaves neither a queue entry nor a file.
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
  // The cases fail at different depths: no header, an unknown version, bytes that are not
  // MessagePack, and readable MessagePack that names an unknown type. The last literal is split
  // before "data" because its first letters are hexadecimal digits and would be taken into the
  // escape.
  const std::vector<std::string> damaged = {
      "garbage that is no queue",
      std::string("HIMQ\x07", 5) + "from a newer build",
      std::string("HIMQ\x01", 5) + "\x91\xc1",  // broken MessagePack
      std::string("HIMQ\x01", 5) + "\x91\x82\xa4type\xa7Unknown\xa4" + "data\x80",
  };
  bool versionReported = false;
  for (const std::string& bytes : damaged) {
    SCOPED_TRACE(bytes);
    // Files set aside by earlier rounds are removed so that each round can expect exactly one.
    for (const auto& p : SetAsideFiles()) std::filesystem::remove(p);
    // The manager reads the file when it starts, not while it already holds a queue, so each
    // damaged file needs a new run.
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
    // Byte 4 follows the four-letter mark and holds the version. The result is remembered here
    // because the captured lines are cleared at the start of each round.
    if (bytes[4] == '\x07') versionReported = Logged("unknown format version 7");
  }
  EXPECT_TRUE(versionReported);
}

TEST_F(QueueFileTest, AFailedWriteKeepsTheFileReadableAndTheQueueInMemory) {
  Ad("a").Send(true);
  const auto before = ReadBytes(QueueFile());
  // A file-size limit just above the file: the next record fails half way, as on a full disk.
  ::signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  // Going over this limit normally raises a signal that ends the process. With the signal ignored,
  // the write just fails and the error reaches the code under test.
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit tight = saved;
  // Ten bytes are enough to begin the next record but not to finish it. Lowering just the soft
  // limit leaves the process free to raise it again.
  tight.rlim_cur = before.size() + 10;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tight), 0);
  Ad("b").Send(true);
  // The limit holds for the whole process, so it is lifted before anything else is written.
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &saved), 0);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].rfind("Exception caught in process: ", 0), 0u) << errors[0];
  // A half record left in place would stand in front of whatever is appended later, so the file
  // must be back to its earlier bytes.
  EXPECT_EQ(ReadBytes(QueueFile()), before) << "the half record was cut off again";
  EXPECT_EQ(NetManager::Instance().queueImportantMessage.size(), 2u);

  // Once the file can be written again, nothing was lost, and the stale file never replaced
  // the newer queue in memory.
  Ad("c").Send(true);
  EXPECT_EQ(FileQueue(), (std::vector<std::string>{"a", "b", "c"}));
  NewRun();
  Ad("d").Send(true);
  EXPECT_EQ(FileQueue(), (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST_F(QueueFileTest, ALeftoverFromAnInterruptedWriteIsIgnoredAndReplaced) {
  Ad("a").Send(true);
  WriteBytes(dataDir / "ImportantMessage.tmp", "half a file");  // a crash before the rename
  NewRun();
  Ad("b").Send(true);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(FileQueue(), (std::vector<std::string>{"a", "b"}));
  // The next write also clears the leftover away, and its content never reached the queue.
  EXPECT_FALSE(std::filesystem::exists(dataDir / "ImportantMessage.tmp"));
}

TEST_F(QueueFileTest, TheFileIsReadableByThePlayerOnly) {
  CSInAppLog inApp;
  inApp.purchaseToken = "tok-secret";
  inApp.Send(true);
  struct stat info {};
  ASSERT_EQ(::stat(QueueFile().c_str(), &info), 0);
  // The mask drops the file-type bits and keeps the permissions: reading and writing for the
  // owner, nothing for the group or others. The file holds purchase tokens unmasked.
  EXPECT_EQ(info.st_mode & 0777, 0600);
}

TEST_F(QueueFileTest, PushingTheQueueWithoutALinkKeepsEveryMessage) {
  Ad("a").Send(true);
  NewRun();
  // A session without a socket: nothing can reach the server, so nothing leaves the queue.
  NetManager::Instance().StartSession();
  // Starting the session pushes the queue, so this checks that an entry is not removed merely
  // because sending it was tried.
  EXPECT_EQ(NetManager::Instance().queueImportantMessage.size(), 1u);
  EXPECT_EQ(FileQueue(), (std::vector<std::string>{"a"}));
}

TEST_F(QueueFileTest, ConfirmedMessagesLeaveTheFileAndItStaysNearTheQueueSize) {
  NetManager& net = NetManager::Instance();
  for (int i = 0; i < 3000; ++i) Ad("m" + std::to_string(i)).Send(true);
  // Confirmations out of order, as a server may give them.
  std::vector<uint64_t> ids;
  // The ids are copied first because Confirm takes entries out of the queue that is being walked.
  for (const auto& q : net.queueImportantMessage) ids.push_back(q.id);
  net.Confirm(ids[1]);
  net.Confirm(ids[0]);
  // Starting at 3 leaves out index 2, so of m0 to m2999 just "m2" is still waiting.
  for (size_t i = 3; i < ids.size(); ++i) net.Confirm(ids[i]);
  EXPECT_EQ(FileQueue(), (std::vector<std::string>{"m2"}));
  EXPECT_LT(std::filesystem::file_size(QueueFile()), 200u * 1024u) << "rewritten on the way";
  NewRun();
  Ad("late").Send(true);
  EXPECT_EQ(FileQueue(), (std::vector<std::string>{"m2", "late"}));
  // NewRun dropped the manager that the earlier reference pointed to, so it has to be fetched
  // again.
  NetManager& again = NetManager::Instance();  // the new run's manager
  again.Confirm(0);                            // an id that is not queued changes nothing
  const std::vector<uint64_t> left = {again.queueImportantMessage[0].id,
                                      again.queueImportantMessage[1].id};
  // One id belongs to the message loaded from the file and the other to the one sent in this run.
  // Were they equal, a confirmation could not tell the two apart.
  EXPECT_NE(left[0], left[1]);
  again.Confirm(left[0]);
  again.Confirm(left[1]);
  EXPECT_EQ(std::filesystem::file_size(QueueFile()), 0u) << "nothing waits: the file is empty";
}

TEST_F(QueueFileTest, TheFileOfEarlierBuildsIsStillRead) {
  // Format 1: "HIMQ", 1, a MessagePack array of {"type", "data"}.
  Json items = Json::array();
  items.push_back({{"type", "CSAdLog"}, {"data", Ad("old").ToJson()}});
  std::vector<uint8_t> bytes = {'H', 'I', 'M', 'Q', 1};
  // The encoder appends to the vector, so the five header bytes stay in front of the array.
  Json::to_msgpack(items, bytes);
  WriteBytes(QueueFile(), std::string(bytes.begin(), bytes.end()));
  Ad("new").Send(true);
  EXPECT_EQ(FileQueue(), (std::vector<std::string>{"old", "new"}));
  EXPECT_EQ(ReadBytes(QueueFile())[4], 2) << "rewritten in the current format";
  EXPECT_TRUE(errors.empty());
}

TEST_F(QueueFileTest, ATornLastRecordIsDroppedAndEverythingBeforeItKept) {
  Ad("a").Send(true);
  Ad("b").Send(true);
  auto bytes = ReadBytes(QueueFile());
  // The manager is dropped before the file is changed, so the next send loads the torn file
  // instead of going on from memory.
  NewRun();
  // Power lost in the middle of appending "c": its first half reached the disk.
  const auto record = ImportantMessageLog::MessageRecord(99, Ad("c"));
  // Half a record at the end is expected after a power cut, so it causes no error and the file is
  // not set aside. Reading "d" back shows that the torn bytes were removed before it was appended.
  bytes.insert(bytes.end(), record.begin(), record.begin() + record.size() / 2);
  WriteBytes(QueueFile(), std::string(bytes.begin(), bytes.end()));
  Ad("d").Send(true);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(FileQueue(), (std::vector<std::string>{"a", "b", "d"}));
}

TEST_F(QueueFileTest, DeeplyNestedQueueFileIsSetAsideNotACrash) {
  std::string bytes("HIMQ\x01", 5);
  // Each byte opens an array of one element, and the final 0xc0 is the nil in the innermost one. A
  // reader that calls itself for each level could run out of stack long before reaching it.
  bytes += std::string(100000, '\x91');  // 100 000 arrays, each holding the next
  bytes += '\xc0';
  // The same body is tried under both format versions. Cutting off the first five bytes removes
  // the old header before the new one is put in front.
  for (const std::string& damaged : {bytes, std::string("HIMQ\x02", 5) + bytes.substr(5)}) {
    NewRun();
    lines.clear();
    WriteBytes(QueueFile(), damaged);
    Ad("new").Send(true);
    EXPECT_TRUE(Logged("Error read file"));
    EXPECT_EQ(FileQueue(), (std::vector<std::string>{"new"}));
  }
  // Both files are still there, so the second one set aside did not overwrite the first.
  EXPECT_EQ(SetAsideFiles().size(), 2u);
}

// An empty path means there is nowhere to write. The failure is reported once and the message
// still waits in memory for this run. The last check looks in the fixture's own folder, which must
// have stayed without a queue file.
TEST_F(QueueFileTest, WithoutADataFolderTheQueueLivesInMemory) {
  engine::Application::persistentDataPath.clear();
  Ad("a").Send(true);
  EXPECT_EQ(NetManager::Instance().queueImportantMessage.size(), 1u);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("no data folder"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(QueueFile()));
}
