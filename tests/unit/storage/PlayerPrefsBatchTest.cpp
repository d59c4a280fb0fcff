// Batches land whole or not at all, both against the file and in memory.
#include "tests/unit/storage/PrefsFixture.h"

using engine::PlayerPrefs;
using engine::PrefValue;
using Prefs = std::map<std::string, PrefValue>;

// The parameter tells whether a file backs the store: true opens one in the test's folder, false
// leaves the settings in memory. The expected values are the same for both.
class PrefsBatchTest : public PrefsFixture, public ::testing::WithParamInterface<bool> {
 protected:
  bool backed() const { return GetParam(); }
  void SetUp() override {
    PrefsFixture::SetUp();
    if (backed()) {
      ASSERT_TRUE(PlayerPrefs::Open(dir));
    }
    // Two starting values, so that a batch can overwrite one and delete the other, and a rollback
    // has something to bring back.
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetInt("c", 3);
  }
  // With a file: what the next start sees. In memory: what is there now.
  void Reload() {
    if (backed()) Restart();
  }
};

INSTANTIATE_TEST_SUITE_P(Storage, PrefsBatchTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "File" : "Memory"; });

TEST_P(PrefsBatchTest, CommittedBatchLandsWhole) {
  {
    PlayerPrefs::Batch batch;
    PlayerPrefs::SetInt("a", 2);
    PlayerPrefs::SetString("b", "x");
    PlayerPrefs::DeleteKey("c");
    EXPECT_EQ(batch.Commit(), backed());  // false: kept in memory only
  }
  Reload();
  EXPECT_EQ(PlayerPrefs::All(), (Prefs{{"a", 2}, {"b", "x"}}));
  EXPECT_TRUE(errors.empty());
}

TEST_P(PrefsBatchTest, UncommittedBatchLeavesNothingAndReadsInsideSeeItsWrites) {
  {
    PlayerPrefs::Batch batch;
    PlayerPrefs::SetInt("a", 2);
    PlayerPrefs::SetString("b", "x");
    PlayerPrefs::DeleteKey("c");
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 2);
    EXPECT_EQ(PlayerPrefs::GetString("b"), "x");
    EXPECT_FALSE(PlayerPrefs::HasKey("c"));
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetInt("d", 4);
    EXPECT_EQ(PlayerPrefs::All(), (Prefs{{"d", 4}}));
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
  }
  // Checked before the reload as well: the live values have to roll back, not just the file, and
  // the rollback has to undo `DeleteAll` too.
  EXPECT_EQ(PlayerPrefs::All(), (Prefs{{"a", 1}, {"c", 3}}));
  Reload();
  EXPECT_EQ(PlayerPrefs::All(), (Prefs{{"a", 1}, {"c", 3}}));
}

TEST_P(PrefsBatchTest, InnerBatchLandsOnlyWithTheOuterOne) {
  {
    PlayerPrefs::Batch outer;
    PlayerPrefs::SetInt("x", 1);
    {
      PlayerPrefs::Batch dropped;
      PlayerPrefs::SetInt("y", 2);
      // This wipes the outer batch's `x` too, and dropping the inner batch has to bring it back
      // while keeping it uncommitted.
      PlayerPrefs::DeleteAll();
    }
    {
      PlayerPrefs::Batch kept;
      PlayerPrefs::SetInt("z", 3);
      PlayerPrefs::DeleteKey("a");
      // With a file this is already true, although the writes still depend on the outer batch.
      EXPECT_EQ(kept.Commit(), backed());
    }
    // From a=1, c=3 the outer batch adds `x`, the dropped one changes nothing, and the kept one
    // adds `z` and removes `a`.
    EXPECT_EQ(PlayerPrefs::All(), (Prefs{{"c", 3}, {"x", 1}, {"z", 3}}));
    EXPECT_EQ(outer.Commit(), backed());
  }
  Reload();
  EXPECT_EQ(PlayerPrefs::All(), (Prefs{{"c", 3}, {"x", 1}, {"z", 3}}));

  {
    PlayerPrefs::Batch outer;
    {
      PlayerPrefs::Batch inner;
      PlayerPrefs::SetInt("w", 9);
      inner.Commit();
    }
  }  // the outer one was never committed: the inner one goes with it
  Reload();
  EXPECT_FALSE(PlayerPrefs::HasKey("w"));
}

TEST_P(PrefsBatchTest, BatchEndedByCloseDoesNotLandInTheNextStore) {
  {
    PlayerPrefs::Batch batch;
    PlayerPrefs::SetInt("late", 1);
    // Closing ends the batch while its object lives on. Its later `Commit`, and its destructor,
    // then meet a newly opened store and must not touch it.
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(dir));
    EXPECT_FALSE(batch.Commit());
  }
  EXPECT_FALSE(PlayerPrefs::HasKey("late"));
  // The file was opened above in both variants, so this restarts directly instead of through
  // `Reload`.
  Restart();
  EXPECT_FALSE(PlayerPrefs::HasKey("late"));
}
