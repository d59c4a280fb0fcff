// Values, kinds, defaults and deletion, against the file and across restarts.
#include <climits>

#include "tests/unit/storage/PrefsFixture.h"

using engine::PlayerPrefs;
using engine::PrefValue;

TEST_F(PrefsFixture, ValuesSurviveARestart) {
  ASSERT_TRUE(PlayerPrefs::Open(dir));
  // Quotes, semicolons and SQL comment marks in keys and values have to come back byte for byte,
  // which works only if they are treated as data and not as part of a statement.
  const std::string sqlLikeKey = "x'); DROP TABLE prefs; --";
  // The explicit length 3 keeps the NUL and the b; a string built from the bare literal would stop
  // after the a.
  const std::string withNul("a\0b", 3);
  EXPECT_TRUE(PlayerPrefs::SetInt("Music", 1));
  EXPECT_TRUE(PlayerPrefs::SetInt("Min", INT_MIN));
  EXPECT_TRUE(PlayerPrefs::SetInt("Max", INT_MAX));
  EXPECT_TRUE(PlayerPrefs::SetString("Currency", R"({"Items":[0,0,0,0,0,0]})"));
  EXPECT_TRUE(PlayerPrefs::SetString("Empty", ""));
  EXPECT_TRUE(PlayerPrefs::SetString("Unicode", "Zombi \u2620 \U0001F9DF"));
  EXPECT_TRUE(PlayerPrefs::SetString(sqlLikeKey, "'; DELETE FROM prefs; --"));
  EXPECT_TRUE(PlayerPrefs::SetString(withNul, withNul));
  EXPECT_TRUE(PlayerPrefs::SetInt("", 42));

  // Close keeps what memory holds readable, e.g. for code that runs while quitting.
  PlayerPrefs::Close();
  EXPECT_EQ(PlayerPrefs::GetInt("Music"), 1);
  Restart();

  EXPECT_TRUE(fs::exists(File()));
  EXPECT_EQ(PlayerPrefs::GetInt("Music"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("Min"), INT_MIN);
  EXPECT_EQ(PlayerPrefs::GetInt("Max"), INT_MAX);
  EXPECT_EQ(PlayerPrefs::GetString("Currency"), R"({"Items":[0,0,0,0,0,0]})");
  // HasKey tells a stored empty string from a missing key, and the non-empty default on the next
  // line would show up if the two were mixed up.
  EXPECT_TRUE(PlayerPrefs::HasKey("Empty"));
  EXPECT_EQ(PlayerPrefs::GetString("Empty", "default"), "");
  EXPECT_EQ(PlayerPrefs::GetString("Unicode"), "Zombi \u2620 \U0001F9DF");
  EXPECT_EQ(PlayerPrefs::GetString(sqlLikeKey), "'; DELETE FROM prefs; --");
  EXPECT_EQ(PlayerPrefs::GetString(withNul), withNul);
  EXPECT_EQ(PlayerPrefs::GetInt(""), 42);
  // Nine writes went to nine different keys, the empty key among them, so a dropped, merged or
  // extra entry changes this count.
  EXPECT_EQ(PlayerPrefs::All().size(), 9u);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(PrefsFixture, OneKindReplacesTheOther) {
  ASSERT_TRUE(PlayerPrefs::Open(dir));
  PlayerPrefs::SetInt("k", 5);
  PlayerPrefs::SetString("k", "five");
  // A getter of the wrong kind gives the caller's default: -1 here, neither the old 5 nor some
  // conversion of the text.
  EXPECT_EQ(PlayerPrefs::GetInt("k", -1), -1);
  EXPECT_EQ(PlayerPrefs::GetString("k"), "five");
  Restart();
  EXPECT_EQ(PlayerPrefs::GetInt("k", -1), -1);
  // Comparing the whole map also shows that the replaced number left no second entry under the key
  // after the reload.
  EXPECT_EQ(PlayerPrefs::All(), (std::map<std::string, PrefValue>{{"k", "five"}}));

  PlayerPrefs::SetInt("k", 6);
  Restart();
  EXPECT_EQ(PlayerPrefs::GetString("k", "none"), "none");
  EXPECT_EQ(PlayerPrefs::All(), (std::map<std::string, PrefValue>{{"k", 6}}));
}

TEST_F(PrefsFixture, MissingKeysGiveTheDefaults) {
  // The first pass runs on the closed, emptied store that SetUp leaves, the second on a file in
  // the new folder; both must give the same defaults.
  for (bool open : {false, true}) {
    SCOPED_TRACE(open ? "file" : "memory");
    if (open) {
      ASSERT_TRUE(PlayerPrefs::Open(dir));
    }
    EXPECT_FALSE(PlayerPrefs::HasKey("Tutorial"));
    EXPECT_EQ(PlayerPrefs::GetInt("Tutorial"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("SelectedImageId", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetString("Currency"), "");
    EXPECT_EQ(PlayerPrefs::GetString("SkinList", "Nah, nothing here."), "Nah, nothing here.");
  }
}

TEST_F(PrefsFixture, DeletionsLastAcrossRestarts) {
  ASSERT_TRUE(PlayerPrefs::Open(dir));
  PlayerPrefs::SetInt("Tutorial", 1);
  PlayerPrefs::SetString("Currency", "c");
  PlayerPrefs::SetInt("Music", 1);
  EXPECT_TRUE(PlayerPrefs::DeleteKey("Tutorial"));
  // Deleting a key that was never set still counts as success.
  EXPECT_TRUE(PlayerPrefs::DeleteKey("NeverSet"));
  EXPECT_FALSE(PlayerPrefs::HasKey("Tutorial"));
  Restart();
  EXPECT_FALSE(PlayerPrefs::HasKey("Tutorial"));
  EXPECT_EQ(PlayerPrefs::GetString("Currency"), "c");

  EXPECT_TRUE(PlayerPrefs::DeleteAll());
  EXPECT_TRUE(PlayerPrefs::All().empty());
  Restart();
  EXPECT_TRUE(PlayerPrefs::All().empty());
}

TEST_F(PrefsFixture, BeforeOpenTheStoreWorksInMemoryAndOpenLoadsTheFile) {
  ASSERT_TRUE(PlayerPrefs::Open(dir));
  PlayerPrefs::SetInt("stored", 2);
  // Closing comes first so that DeleteAll empties memory only and the file keeps its entry. On an
  // open store DeleteAll reaches the file as well.
  PlayerPrefs::Close();
  PlayerPrefs::DeleteAll();

  EXPECT_FALSE(PlayerPrefs::SetInt("early", 1));  // memory only
  EXPECT_EQ(PlayerPrefs::GetInt("early"), 1);
  ASSERT_TRUE(PlayerPrefs::Open(dir));
  // The stored settings win over defaults written too early, and that is said.
  EXPECT_EQ(PlayerPrefs::All(), (std::map<std::string, PrefValue>{{"stored", 2}}));
  // This is an ASSERT because the next line indexes the first warning.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("replaced by the stored settings"), std::string::npos);
}
