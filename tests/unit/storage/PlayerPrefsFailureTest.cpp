// Files that cannot be used: each is reported once, naming the file, and the game goes on.
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <functional>

#include "tests/unit/storage/PrefsFixture.h"

using engine::PlayerPrefs;
using engine::PrefValue;
using Prefs = std::map<std::string, PrefValue>;

namespace {

// A real store holding enough rows to span several pages.
void WriteStore(const fs::path& dir) {
  ASSERT_TRUE(PlayerPrefs::Open(dir));
  PlayerPrefs::Batch batch;
  // 300 values of 100 characters make about 30,000 bytes, more than seven pages of 4096.
  for (int i = 0; i < 300; ++i) {
    PlayerPrefs::SetString("key" + std::to_string(i), std::string(100, 'a' + i % 26));
  }
  ASSERT_TRUE(batch.Commit());
  PlayerPrefs::Close();
  // This comes after `Close` so that it empties only what is held in memory. Before it, the rows
  // just written would be deleted from the file.
  PlayerPrefs::DeleteAll();
}

// A failed ASSERT leaves only this helper; the caller carries on with the test marked as failed.
void Exec(sqlite3* db, const char* sql) {
  char* message = nullptr;
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &message), SQLITE_OK) << message;
}

// Goes to SQLite directly, past `PlayerPrefs`. It creates the file when there is none and
// otherwise changes the existing one, so the store has to be closed first.
void WriteRawDatabase(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  Exec(db, sql);
  sqlite3_close(db);
}

// One way to spoil the settings file. `apply` gets the folder for building a real store first, and
// the file for writing to it directly.
struct Damage {
  const char* name;
  std::function<void(const fs::path& dir, const fs::path& file)> apply;
  // GoogleTest finds this by argument lookup and prints the name in its messages instead of raw
  // bytes.
  friend void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }
};

class DamagedFileTest : public PrefsFixture, public ::testing::WithParamInterface<Damage> {};

const Damage kDamages[] = {
    {"NotADatabase",
     [](const fs::path&, const fs::path& file) {
       std::string text;
       while (text.size() < 8192) text += "this is not a database, just some text\n";
       WriteBytes(file, text);
     }},
    {"CorruptPage",
     [](const fs::path& dir, const fs::path& file) {
       WriteStore(dir);
       std::string bytes = ReadBytes(file);
       ASSERT_GT(bytes.size(), 4u * 4096);
       // Overwrites the third page, bytes 8192 to 12287. The header in the first page stays valid,
       // so the damage cannot be seen from the header alone.
       for (size_t i = 2 * 4096; i < 3 * 4096; ++i) bytes[i] = static_cast<char>(0x5A);
       WriteBytes(file, bytes);
     }},
    {"Truncated",
     [](const fs::path& dir, const fs::path& file) {
       WriteStore(dir);
       // The header survives here too, but the second half of the pages is gone.
       fs::resize_file(file, fs::file_size(file) / 2);
     }},
    {"SomeoneElsesDatabase",
     [](const fs::path&, const fs::path& file) {
       // A sound database without a `prefs` table. SQLite reads it without complaint, and it still
       // has to be set aside like a damaged one.
       WriteRawDatabase(file,
                        "CREATE TABLE scores (name, points); INSERT INTO scores VALUES (1, 2)");
     }},
};

INSTANTIATE_TEST_SUITE_P(Storage, DamagedFileTest, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

TEST_P(DamagedFileTest, IsSetAsideAndAFreshStoreStarts) {
  GetParam().apply(dir, File());
  // The bytes are taken before `Open`, for comparing with the file set aside. Errors are cleared
  // so that only those from this `Open` are counted.
  const std::string damaged = ReadBytes(File());
  errors.clear();

  ASSERT_TRUE(PlayerPrefs::Open(dir));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(File().string()), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("damaged"), std::string::npos) << errors[0];

  std::vector<fs::path> aside = SetAsideFiles();
  ASSERT_EQ(aside.size(), 1u);
  // The one message names both files, the original and the place it was moved to.
  EXPECT_NE(errors[0].find(aside[0].string()), std::string::npos) << errors[0];
  EXPECT_EQ(ReadBytes(aside[0]), damaged);  // untouched, for whoever wants to recover it

  EXPECT_TRUE(PlayerPrefs::All().empty());
  EXPECT_TRUE(PlayerPrefs::SetInt("Music", 1));
  Restart();
  EXPECT_EQ(PlayerPrefs::All(), (Prefs{{"Music", 1}}));
  // Still one error: the second start found a good store.
  EXPECT_EQ(errors.size(), 1u);
}

TEST_F(PrefsFixture, SecondDamagedFileIsSetAsideBesideTheFirst) {
  for (int i = 0; i < 2; ++i) {
    PlayerPrefs::Close();
    // In the second round this replaces the fresh store that the first round started. The two
    // files set aside need different names, or the second would overwrite the first.
    WriteBytes(File(), "garbage " + std::to_string(i) + std::string(600, 'x'));
    ASSERT_TRUE(PlayerPrefs::Open(dir));
  }
  EXPECT_EQ(SetAsideFiles().size(), 2u);
}

// One way to make the data folder impossible to write to.
struct Unwritable {
  const char* name;
  // Makes the data folder unusable; returns the folder to pass to Open.
  std::function<fs::path(const fs::path& dir)> apply;
  friend void PrintTo(const Unwritable& case_, std::ostream* out) { *out << case_.name; }
};

class UnwritableFolderTest : public PrefsFixture,
                             public ::testing::WithParamInterface<Unwritable> {};

INSTANTIATE_TEST_SUITE_P(Storage, UnwritableFolderTest,
                         ::testing::Values(Unwritable{"ParentIsAFile",
                                                      [](const fs::path& dir) {
                                                        WriteBytes(dir / "file", "x");
                                                        // The parent is a regular file, so the folder cannot
                                                        // be created.
                                                        return dir / "file" / "data";
                                                      }},
                                           Unwritable{"FolderIsAFile",
                                                      [](const fs::path& dir) {
                                                        WriteBytes(dir / "data", "x");
                                                        return dir / "data";
                                                      }},
                                           Unwritable{"SettingsFileIsAFolder",
                                                      [](const fs::path& dir) {
                                                        // A folder already has the settings file's name, so
                                                        // no database can be opened there.
                                                        fs::create_directories(
                                                            dir / "data" / PlayerPrefs::kFileName);
                                                        return dir / "data";
                                                      }},
                                           Unwritable{"ReadOnlyFolder",
                                                      [](const fs::path& dir) {
                                                        fs::create_directories(dir / "data");
                                                        // Read and execute without write: the folder can be
                                                        // entered and listed, but no file can be created in
                                                        // it.
                                                        fs::permissions(dir / "data",
                                                                        fs::perms::owner_read |
                                                                            fs::perms::owner_exec);
                                                        return dir / "data";
                                                      }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(UnwritableFolderTest, IsReportedAndTheStoreWorksInMemory) {
  // Permission bits do not hold root back, so the folder would be writable after all.
  if (std::string(GetParam().name) == "ReadOnlyFolder" && geteuid() == 0) {
    GTEST_SKIP() << "root writes into read-only folders";
  }
  const fs::path dataDir = GetParam().apply(dir);

  EXPECT_FALSE(PlayerPrefs::Open(dataDir));
  EXPECT_FALSE(PlayerPrefs::IsOpen());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find((dataDir / PlayerPrefs::kFileName).string()), std::string::npos)
      << errors[0];
  EXPECT_NE(errors[0].find("memory only"), std::string::npos) << errors[0];

  // False means not stored on disk. The value is kept all the same, as the next line reads it
  // back.
  EXPECT_FALSE(PlayerPrefs::SetInt("Music", 1));
  EXPECT_EQ(PlayerPrefs::GetInt("Music"), 1);
  EXPECT_EQ(PlayerPrefs::All(), (Prefs{{"Music", 1}}));
  EXPECT_EQ(errors.size(), 1u);  // memory-only writes are not reported one by one
  EXPECT_TRUE(SetAsideFiles().empty());
}

TEST_F(PrefsFixture, LockedFileIsReportedAndLeftAlone) {
  ASSERT_TRUE(PlayerPrefs::Open(dir));
  PlayerPrefs::SetInt("kept", 7);
  PlayerPrefs::Close();

  // Another copy of the game holding the file.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
  // In exclusive mode SQLite keeps its lock after the transaction ends, but takes it only when a
  // transaction needs it. The empty transaction makes that happen now.
  Exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT");

  // The short wait keeps the test quick, as the lock is not released while `Open` runs.
  EXPECT_FALSE(PlayerPrefs::Open(dir, std::chrono::milliseconds(50)));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(File().string()), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("locked"), std::string::npos) << errors[0];
  EXPECT_FALSE(PlayerPrefs::HasKey("kept"));  // defaults for this run
  PlayerPrefs::SetInt("Music", 1);
  EXPECT_EQ(PlayerPrefs::GetInt("Music"), 1);

  // The lock has to go before the restart. `Music` was set while the file was out of reach and is
  // not carried into it: only `kept` comes back.
  sqlite3_close(other);
  Restart();
  EXPECT_EQ(PlayerPrefs::All(), (Prefs{{"kept", 7}}));
  EXPECT_TRUE(SetAsideFiles().empty());
}

TEST_F(PrefsFixture, OpenStoreKeepsOtherWritersOut) {
  ASSERT_TRUE(PlayerPrefs::Open(dir));
  PlayerPrefs::SetInt("mine", 1);

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
  // The store is idle at this point, so the lock is held for as long as it is open and not just
  // during a write. The second connection has no busy timeout and gets its answer at once.
  EXPECT_EQ(
      sqlite3_exec(other, "INSERT INTO prefs VALUES ('theirs', 2)", nullptr, nullptr, nullptr),
      SQLITE_BUSY);
  sqlite3_close(other);
}

TEST_F(PrefsFixture, FileFromANewerVersionIsReportedAndLeftUntouched) {
  // A readable database marked with a higher `user_version` and an extra column. It is not
  // damaged, so it must be neither set aside nor changed.
  WriteRawDatabase(File(),
                   "CREATE TABLE prefs (key TEXT PRIMARY KEY, value, extra);"
                   "INSERT INTO prefs VALUES ('Music', 1, 'x'); PRAGMA user_version = 2");
  const std::string before = ReadBytes(File());

  EXPECT_FALSE(PlayerPrefs::Open(dir));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(File().string()), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("newer version"), std::string::npos) << errors[0];
  EXPECT_FALSE(PlayerPrefs::HasKey("Music"));
  PlayerPrefs::Close();
  // Compared byte for byte after closing. Even switching the journal mode would alter the header.
  EXPECT_EQ(ReadBytes(File()), before);
  EXPECT_TRUE(SetAsideFiles().empty());
}

TEST_F(PrefsFixture, RowsOfAnUnknownKindAreSkippedWithAWarning) {
  ASSERT_TRUE(PlayerPrefs::Open(dir));
  PlayerPrefs::SetInt("good", 1);
  PlayerPrefs::Close();
  // Edited by hand: a float, a null and an integer too large for the game's 32 bits.
  WriteRawDatabase(File(),
                   "INSERT INTO prefs VALUES ('float', 1.5), ('null', NULL),"
                   "('huge', 9000000000)");

  ASSERT_TRUE(PlayerPrefs::Open(dir));
  // 9000000000 is above 2147483647, the largest 32-bit integer, so that row is dropped and not cut
  // down to fit. One warning counts all three rows, and the good row still loads.
  EXPECT_EQ(PlayerPrefs::All(), (Prefs{{"good", 1}}));
  EXPECT_TRUE(errors.empty());
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("ignored 3 row(s)"), std::string::npos) << warnings[0];
}

// A nearly full disk (a file-size limit stands in for it): writes fail, the log must not keep
// growing, and once space is back every setting reaches the file, the failed batch whole.
TEST_F(PrefsFixture, NearlyFullDiskLosesNoProgressOnceSpaceIsBack) {
  ASSERT_TRUE(PlayerPrefs::Open(dir));
  // These small values go in while there is room, so the rounds below replace existing rows.
  for (int i = 0; i < 40; ++i) ASSERT_TRUE(PlayerPrefs::SetString("k" + std::to_string(i), "x"));
  ::signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit tight = saved;
  // Only the soft limit is lowered, so the process may raise it again without privileges. With
  // SIGXFSZ ignored, a write past the limit fails with an error instead of ending the process.
  tight.rlim_cur = 48 * 1024;  // no file may grow past 48 KiB: the settings below need more
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tight), 0);
  int failed = 0;
  // One round alone holds 40 * 2000 = 80,000 bytes against a limit of 49,152. Every round rewrites
  // the same keys with the next letter, so the last values consist of `d`.
  for (int round = 0; round < 4; ++round) {
    for (int i = 0; i < 40; ++i) {
      if (!PlayerPrefs::SetString("k" + std::to_string(i), std::string(2000, 'a' + round)))
        ++failed;
    }
  }
  PlayerPrefs::Batch batch;
  PlayerPrefs::SetInt("wallet", 500);
  PlayerPrefs::SetInt("skin", 3);
  // Recorded and not asserted, since the small batch may still find room. An error is required
  // below only if it failed.
  const bool batchStored = batch.Commit();
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &saved), 0);
  EXPECT_GT(failed, 0) << "the limit made writes fail";
  EXPECT_LE(fs::file_size(dir / "settings.db-wal"), 48u * 1024u);
  if (!batchStored) {
    EXPECT_FALSE(errors.empty());
  }

  // Space is back: the next write stores everything that was kept in memory.
  EXPECT_TRUE(PlayerPrefs::SetInt("after", 1));
  // No failed setting is written again by the test. The single write of `after` has to bring them
  // all along, and the restart shows that they reached the file.
  Restart();
  for (int i = 0; i < 40; ++i)
    EXPECT_EQ(PlayerPrefs::GetString("k" + std::to_string(i), ""), std::string(2000, 'a' + 3)) << i;
  EXPECT_EQ(PlayerPrefs::GetInt("wallet", 0), 500);
  EXPECT_EQ(PlayerPrefs::GetInt("skin", 0), 3);
  EXPECT_EQ(PlayerPrefs::GetInt("after", 0), 1);
}

TEST_F(PrefsFixture, SettingsThatFailedAreStoredAtCloseWhenSpaceIsBack) {
  ASSERT_TRUE(PlayerPrefs::Open(dir));
  ::signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit tight = saved;
  // 20 values of 4000 characters need 80,000 bytes, far more than these 16,384.
  tight.rlim_cur = 16 * 1024;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tight), 0);
  // The results are ignored on purpose: what matters is what is there after the restart.
  for (int i = 0; i < 20; ++i)
    static_cast<void>(PlayerPrefs::SetString("big" + std::to_string(i), std::string(4000, 'b')));
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &saved), 0);
  // Nothing is set after the limit is lifted, so no later write can carry the missing values along
  // as in the test above.
  Restart();  // Close writes what is still missing
  for (int i = 0; i < 20; ++i)
    EXPECT_EQ(PlayerPrefs::GetString("big" + std::to_string(i), "").size(), 4000u) << i;
}
