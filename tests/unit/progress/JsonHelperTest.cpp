// The stored list format: exact compact and indented texts, and readers that accept either
// form and never throw on damaged text.
#include <gtest/gtest.h>

#include <array>

#include "game/progress/JsonHelper.h"
#include "game/progress/LevelObject.h"
#include "game/progress/SkinStatus.h"

namespace {

TEST(JsonHelper, CompactFormHasNoWhitespace) {
  EXPECT_EQ(JsonHelper::ToJson(std::array<int32_t, 6>{}), R"({"Items":[0,0,0,0,0,0]})");
  // Sixteen-bit values have to print as numbers, just like the wider ones.
  EXPECT_EQ(JsonHelper::ToJson(std::array<int16_t, 5>{3, 0, 1, 0, 12}),
            R"({"Items":[3,0,1,0,12]})");
  EXPECT_EQ(JsonHelper::ToJson(std::array<bool, 5>{false, true, false, false, false}),
            R"({"Items":[false,true,false,false,false]})");
  // Records are written as objects with their members in a fixed order, id before claimedState.
  EXPECT_EQ(JsonHelper::ToJson(std::vector<LevelObject>{{0, 2}}),
            R"({"Items":[{"id":0,"claimedState":2}]})");
  EXPECT_EQ(JsonHelper::ToJson(std::vector<int32_t>{}), R"({"Items":[]})");
}

TEST(JsonHelper, IndentedFormUsesFourSpacesAndFieldOrder) {
  // The expected text ends at the closing brace, with no newline after it.
  EXPECT_EQ(JsonHelper::ToJson(std::vector<LevelObject>{{0, 0}, {1, 3}}, true),
            "{\n"
            "    \"Items\": [\n"
            "        {\n"
            "            \"id\": 0,\n"
            "            \"claimedState\": 0\n"
            "        },\n"
            "        {\n"
            "            \"id\": 1,\n"
            "            \"claimedState\": 3\n"
            "        }\n"
            "    ]\n"
            "}");
  EXPECT_EQ(JsonHelper::ToJson(std::vector<SkinStatus>{{4, true}}, true),
            "{\n"
            "    \"Items\": [\n"
            "        {\n"
            "            \"idItem\": 4,\n"
            "            \"isBought\": true\n"
            "        }\n"
            "    ]\n"
            "}");
}

TEST(JsonHelper, CompactAndIndentedFormsParseToTheSameArray) {
  // Includes a negative number and the largest 32-bit value, so a reader that narrows or drops the
  // sign would show.
  const std::vector<int32_t> ints{7, -3, 2147483647, 0};
  const std::vector<bool> bools{true, false, true};
  const std::vector<LevelObject> levels{{0, 3}, {1, 1}, {2, 0}};
  const std::vector<SkinStatus> skins{{0, true}, {5, false}};
  for (bool pretty : {false, true}) {
    SCOPED_TRACE(pretty ? "indented" : "compact");
    EXPECT_EQ(JsonHelper::FromJson<int32_t>(JsonHelper::ToJson(ints, pretty)), ints);
    EXPECT_EQ(JsonHelper::FromJson<bool>(JsonHelper::ToJson(bools, pretty)), bools);
    EXPECT_EQ(JsonHelper::FromJson<LevelObject>(JsonHelper::ToJson(levels, pretty)), levels);
    EXPECT_EQ(JsonHelper::FromJson<SkinStatus>(JsonHelper::ToJson(skins, pretty)), skins);
  }
  // Hand-written spacing and member order do not matter; unknown members are ignored.
  EXPECT_EQ(JsonHelper::FromJson<LevelObject>(
                " { \"Items\" :\t[ {\"claimedState\":1, \"note\":\"x\", \"id\":0} ] } "),
            (std::vector<LevelObject>{{0, 1}}));
}

TEST(JsonHelper, DamagedTextNeverThrowsAndKeepsTheReadablePrefix) {
  // The prefix is what FromJson returns. The elements value is how many entries Read reports,
  // counting those it couldn't convert, so the two differ when an entry is bad.
  struct Case {
    const char* text;
    bool wellFormed;
    std::vector<int16_t> prefix;
    size_t elements;
  };
  // The first six rows have no usable Items array and give nothing at all. In the others the array
  // is found, and FromJson stops at the first bad entry: [1,"2",3] gives {1} although the 3 could
  // be read, while Read still reports 3 entries.
  const Case cases[] = {
      {"", false, {}, 0},
      {"Nah, nothing here.", false, {}, 0},
      {R"({"Items":[1,2)", false, {}, 0},  // cut off mid-write
      {"[1,2]", false, {}, 0},
      {R"({"items":[1,2]})", false, {}, 0},  // member names are case-sensitive
      {R"({"Items":3})", false, {}, 0},
      {R"({"Items":[1,"2",3]})", true, {1}, 3},
      {R"({"Items":[1,40000,3]})", true, {1}, 3},  // out of 16-bit range
      {R"({"Items":[1,2.5,3]})", true, {1}, 3},
      {R"({"Items":[true]})", true, {}, 1},
      {R"({"Items":[-32768,32767]})", true, {-32768, 32767}, 2},
  };
  for (const Case& c : cases) {
    // Names the failing row by its text in the test output.
    SCOPED_TRACE(c.text);
    EXPECT_EQ(JsonHelper::FromJson<int16_t>(c.text), c.prefix);
    const auto parsed = JsonHelper::Read<int16_t>(c.text);
    EXPECT_EQ(parsed.wellFormed, c.wellFormed);
    EXPECT_EQ(parsed.items.size(), c.elements);
    // Complete means well formed with every entry converted. [-32768,32767] has 2 of 2 and passes,
    // while [true] has 0 of 1 and doesn't.
    EXPECT_EQ(parsed.IsComplete(), c.wellFormed && c.prefix.size() == c.elements);
  }
  // A record missing a member, or with a member of the wrong type, is not read.
  const auto records = JsonHelper::Read<SkinStatus>(
      R"({"Items":[{"idItem":1},{"idItem":2,"isBought":1},{"idItem":3,"isBought":false}]})");
  // Stops the test if entries are missing, since the lines below index all three.
  ASSERT_EQ(records.items.size(), 3u);
  EXPECT_FALSE(records.items[0]);
  EXPECT_FALSE(records.items[1]);
  // Read keeps going after a bad record, so the third one is available here. FromJson would have
  // stopped before the first.
  EXPECT_EQ(*records.items[2], SkinStatus(3, false));
}

}  // namespace
