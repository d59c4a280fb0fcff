// The queue file under a real kill -9 at random moments: a child process queues messages and
// confirms old ones (so appends, acknowledged records and rewrites all happen) and reports
// each step on a pipe once it returned; the parent kills it, then reads the file as the next
// start would.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "game/net/CSAdLog.h"
#include "game/net/NetManager.h"
#include "tests/unit/net/NetFixture.h"

using namespace DADav;

namespace {

class QueueKillTest : public NetTest {};

[[noreturn]] void RunChild(int out, int trial) {
  engine::Debug::SetSink([](engine::LogType, const std::string&) {});
  NetManager& net = NetManager::Instance();
  auto say = [out](const std::string& line) {
    const std::string text = line + "\n";
    if (::write(out, text.data(), text.size()) < 0) _exit(3);
  };
  for (int i = 0;; ++i) {
    CSAdLog log;
    log.adWhere = std::to_string(trial) + "-" + std::to_string(i);
    log.sessionId = "s" + log.adWhere;
    log.Send(true);
    say("q " + log.adWhere);
    if (i % 5 == 4) net.WriteToFile();  // the whole-file rewrite, killed in the middle too
    if (net.queueImportantMessage.size() > 10) {
      const std::string where = net.queueImportantMessage.front()->ToJson()["adWhere"];
      say("p " + where);  // from here it may be gone: the kill can come in the middle
      net.Confirm(net.queueImportantMessage.front().id);
      say("c " + where);
    }
  }
}

}  // namespace

TEST_F(QueueKillTest, KillNineAtAnyMomentLosesNothingQueuedAndDuplicatesNothing) {
  std::mt19937 random(20261224);
  std::set<std::string> queued, confirming, confirmed;
  int killedInRewrite = 0;
  for (int trial = 0; trial < 40; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    NewRun();
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipeFds[0]);
      RunChild(pipeFds[1], trial);
    }
    ::close(pipeFds[1]);
    std::this_thread::sleep_for(std::chrono::microseconds(2000 + random() % 150000));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself";
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof(buffer))) > 0;) text.append(buffer, n);
    ::close(pipeFds[0]);
    std::istringstream lines(text);
    for (std::string kind, where; lines >> kind >> where;)
      (kind == "q" ? queued : kind == "p" ? confirming : confirmed).insert(where);
    std::error_code ec;
    std::filesystem::path temp = QueueFile();
    temp += ".tmp";
    if (std::filesystem::exists(temp, ec)) ++killedInRewrite;

    // What the next start reads.
    std::deque<std::unique_ptr<CSMessage>> file;
    ASSERT_NO_THROW(file = NetManager::BytesToObject(NetManager::FileToBytes(QueueFile())))
        << "the next start can read the file";
    std::set<std::string> inFile;
    for (const auto& m : file) {
      const std::string where = m->ToJson()["adWhere"];
      EXPECT_TRUE(inFile.insert(where).second) << where << " twice";
      EXPECT_FALSE(confirmed.count(where)) << where << " confirmed, yet back in the file";
    }
    for (const std::string& where : queued) {
      if (!confirmed.count(where) && !confirming.count(where)) {
        EXPECT_TRUE(inFile.count(where)) << where << " lost";
      }
    }
  }
  EXPECT_GT(queued.size(), 300u) << "the children got going";
  EXPECT_GT(confirmed.size(), 100u);
  std::printf("%zu queued, %zu confirmed, %d kills in the middle of a rewrite\n", queued.size(),
              confirmed.size(), killedInRewrite);
}
