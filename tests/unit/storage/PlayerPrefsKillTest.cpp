// A process killed in the middle of a burst of writes loses none that it was told had landed.
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>

#include "tests/unit/storage/PrefsFixture.h"

using engine::PlayerPrefs;

namespace {

constexpr int kAcksBeforeKill = 150;

bool WriteAll(int fd, const void* data, size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t n = write(fd, p, size);
    if (n <= 0) return false;
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// The child: even steps write one key, odd steps a batch of two that must land together.
// Each step is acknowledged over the pipe only after the call that stored it returned.
[[noreturn]] void WriteBurst(const fs::path& dir, int ackFd) {
  if (!PlayerPrefs::Open(dir)) _exit(2);
  for (int32_t i = 0; i < 1000000; ++i) {
    bool stored;
    if (i % 2 == 0) {
      stored = PlayerPrefs::SetInt("single" + std::to_string(i), i);
    } else {
      PlayerPrefs::Batch batch;
      PlayerPrefs::SetInt("pairA" + std::to_string(i), i);
      PlayerPrefs::SetString("pairB" + std::to_string(i), std::to_string(i));
      stored = batch.Commit();
    }
    if (!stored || !WriteAll(ackFd, &i, sizeof i)) _exit(3);
  }
  _exit(0);
}

}  // namespace

TEST_F(PrefsFixture, AcknowledgedWritesSurviveKill9) {
  PlayerPrefs::Close();  // the child takes the file's lock
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(fds[0]);
    WriteBurst(dir, fds[1]);
  }
  close(fds[1]);

  // Every ack that reaches the pipe counts, also those sent just before the kill landed.
  int32_t lastAck = -1;
  int acks = 0;
  int32_t ack;
  while (read(fds[0], &ack, sizeof ack) == static_cast<ssize_t>(sizeof ack)) {
    ASSERT_EQ(ack, lastAck + 1);
    lastAck = ack;
    if (++acks == kAcksBeforeKill) kill(child, SIGKILL);
  }
  close(fds[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
      << "the child ended by itself before the kill, status " << status;
  ASSERT_GE(acks, kAcksBeforeKill);

  ASSERT_TRUE(PlayerPrefs::Open(dir));
  EXPECT_TRUE(errors.empty()) << errors.front();
  for (int32_t i = 0; i <= lastAck; ++i) {
    const std::string n = std::to_string(i);
    if (i % 2 == 0) {
      ASSERT_EQ(PlayerPrefs::GetInt("single" + n, -1), i) << "acknowledged write " << i << " lost";
    } else {
      ASSERT_EQ(PlayerPrefs::GetInt("pairA" + n, -1), i) << "acknowledged batch " << i << " lost";
      ASSERT_EQ(PlayerPrefs::GetString("pairB" + n), n) << "acknowledged batch " << i << " lost";
    }
  }
  // Whatever was in flight at the kill landed whole or not at all.
  for (const auto& [key, value] : PlayerPrefs::All()) {
    if (key.rfind("pairA", 0) == 0) {
      EXPECT_TRUE(PlayerPrefs::HasKey("pairB" + key.substr(5))) << "half a batch: " << key;
    } else if (key.rfind("pairB", 0) == 0) {
      EXPECT_TRUE(PlayerPrefs::HasKey("pairA" + key.substr(5))) << "half a batch: " << key;
    }
  }
  PlayerPrefs::Close();

  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
  sqlite3_stmt* check = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
  sqlite3_finalize(check);
  sqlite3_close(db);
}
