// The record <-> map codec: every field kind both ways, and malformed maps refused.
#include <gtest/gtest.h>

#include <list>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "game/net/DictionaryUtils.h"
#include "game/net/Extension.h"

using DADav::DictionaryUtils;
using engine::Json;

namespace {

// A small record to nest inside Sample. Fields is the single list of member names that the codec
// walks: the same template serves a const record when encoding and a mutable one when decoding.
// The names given to visit become the map keys, and a member left out of Fields would be neither
// written nor read.
struct Item {
  std::string name;
  int32_t count = 0;
  template <class Self, class V>
  static void Fields(Self& self, V&& visit) {
    visit("name", self.name);
    visit("count", self.count);
  }
  // Lets whole vectors, lists and optionals of Item be compared in the round trip.
  bool operator==(const Item&) const = default;
};

// One member for each kind of field the codec handles: plain values, optionals, arrays, lists,
// nested records and maps. Adding a member changes the count checked in the test of absent fields.
struct Sample {
  int16_t id = 0;
  int64_t big = 0;
  float ratio = 0;
  bool flag = false;
  std::string text;
  std::optional<std::string> maybeText;
  std::vector<std::string> tags;
  std::optional<std::vector<int32_t>> maybeNumbers;
  std::vector<Item> items;
  std::list<int32_t> numberList;
  std::list<Item> itemList;
  std::optional<Item> maybeItem;
  Item item;
  std::map<std::string, std::string> detail;
  // Values here may be any JSON, unlike detail, which takes strings only.
  std::map<std::string, Json> anything;

  template <class Self, class V>
  static void Fields(Self& self, V&& visit) {
    visit("id", self.id);
    visit("big", self.big);
    visit("ratio", self.ratio);
    visit("flag", self.flag);
    visit("text", self.text);
    visit("maybeText", self.maybeText);
    visit("tags", self.tags);
    visit("maybeNumbers", self.maybeNumbers);
    visit("items", self.items);
    visit("numberList", self.numberList);
    visit("itemList", self.itemList);
    visit("maybeItem", self.maybeItem);
    visit("item", self.item);
    visit("detail", self.detail);
    visit("anything", self.anything);
  }
};

// Sets each member except maybeText, which stays absent so that the null case is covered by both
// encoding and the round trip.
Sample Filled() {
  Sample s;
  s.id = -7;
  // Too large for 32 bits, so a codec that narrowed whole numbers would be caught.
  s.big = 122400250123;
  s.ratio = 2.5f;
  s.flag = true;
  s.text = "zombie";
  s.tags = {"Alpha", "bEta", ""};
  s.maybeNumbers = std::vector<int32_t>{1, 2};
  s.items = {{"a", 1}, {"b", 2}};
  s.numberList = {3, 4};
  s.itemList = {{"c", 3}};
  s.maybeItem = Item{"d", 4};
  s.item = {"e", 5};
  s.detail = {{"k", "V"}};
  // Mixes a plain number with a nested object to show that free-form values pass through whole.
  s.anything = {{"n", 1.5}, {"o", Json{{"x", true}}}};
  return s;
}

}  // namespace

TEST(DictionaryUtilsTest, EncodeMapsEveryFieldKind) {
  Json map = DictionaryUtils::encode(Filled());
  EXPECT_EQ(map["id"], -7);
  EXPECT_EQ(map["big"], 122400250123);
  EXPECT_FLOAT_EQ(map["ratio"].get<float>(), 2.5f);
  EXPECT_EQ(map["flag"], true);
  EXPECT_EQ(map["text"], "zombie");
  EXPECT_TRUE(map["maybeText"].is_null());              // an absent string is still a member
  EXPECT_EQ(map["tags"], Json({"Alpha", "bEta", ""}));  // strings unchanged
  EXPECT_EQ(map["maybeNumbers"], Json({1, 2}));
  EXPECT_EQ(map["items"], Json::parse(R"([{"name":"a","count":1},{"name":"b","count":2}])"));
  EXPECT_EQ(map["numberList"], Json({3, 4}));
  EXPECT_EQ(map["itemList"], Json::parse(R"([{"name":"c","count":3}])"));
  EXPECT_EQ(map["maybeItem"], Json::parse(R"({"name":"d","count":4})"));
  EXPECT_EQ(map["item"], Json::parse(R"({"name":"e","count":5})"));
  EXPECT_EQ(map["detail"], Json::parse(R"({"k":"V"})"));
  EXPECT_EQ(map["anything"], Json::parse(R"({"n":1.5,"o":{"x":true}})"));
}

// An absent optional array or record leaves no key, while an absent optional string is written as
// null.
TEST(DictionaryUtilsTest, AbsentArraysListsAndRecordsAreSkippedAndNoneEncodesToNone) {
  Sample empty;
  Json map = DictionaryUtils::encode(empty);
  EXPECT_FALSE(map.contains("maybeNumbers"));
  EXPECT_FALSE(map.contains("maybeItem"));
  EXPECT_TRUE(map.contains("maybeText"));
  // Sample has 15 fields; maybeNumbers and maybeItem are skipped, which leaves 13.
  EXPECT_EQ(map.size(), 13u);
  // Given a pointer, encode returns an optional: null gives none, and a valid pointer gives a map
  // even when the record holds only defaults.
  const Sample* none = nullptr;
  EXPECT_FALSE(DictionaryUtils::encode(none).has_value());
  EXPECT_TRUE(DictionaryUtils::encode(&empty).has_value());
}

TEST(DictionaryUtilsTest, DecodeOfTheEncodedMapRestoresTheRecord) {
  const Sample original = Filled();
  Sample back;
  Sample& ret = DictionaryUtils::Decode(back, DictionaryUtils::encode(original));
  // Decode fills the record it is given and returns a reference to that same object, not a copy.
  EXPECT_EQ(&ret, &back);
  EXPECT_EQ(back.id, original.id);
  EXPECT_EQ(back.big, original.big);
  EXPECT_FLOAT_EQ(back.ratio, original.ratio);
  EXPECT_EQ(back.flag, original.flag);
  EXPECT_EQ(back.text, original.text);
  // The null written for the absent string comes back as absent, not as an empty string.
  EXPECT_EQ(back.maybeText, std::nullopt);
  EXPECT_EQ(back.tags, original.tags);
  EXPECT_EQ(back.maybeNumbers, original.maybeNumbers);
  EXPECT_EQ(back.items, original.items);
  EXPECT_EQ(back.numberList, original.numberList);
  EXPECT_EQ(back.itemList, original.itemList);
  EXPECT_EQ(back.maybeItem, original.maybeItem);
  EXPECT_EQ(back.item, original.item);
  EXPECT_EQ(back.detail, original.detail);
  EXPECT_EQ(back.anything, original.anything);
}

// Decoding is a partial update: fields missing from the map keep their values, and a key that
// matches no field is ignored without an error.
TEST(DictionaryUtilsTest, DecodeTouchesOnlyFieldsNamedInTheMap) {
  Sample s = Filled();
  DictionaryUtils::Decode(s, Json::parse(R"({"text":"human","unknown":[1,2,3]})"));
  EXPECT_EQ(s.text, "human");
  EXPECT_EQ(s.id, -7);
  EXPECT_EQ(s.tags, Filled().tags);
  // A map of values works as well as a JSON object.
  std::map<std::string, Json> values = {{"ratio", 0.25}};
  DictionaryUtils::Decode(s, values);
  EXPECT_FLOAT_EQ(s.ratio, 0.25f);
}

TEST(DictionaryUtilsTest, ValuesConvertToTheFieldKind) {
  Sample s;
  // Accepted conversions: the text "12" to 12, 3.0 to the whole number 3 because it has no
  // fraction, 2 to 2.0, and "True" to true. Null empties a plain string and clears an optional
  // record.
  DictionaryUtils::Decode(s, Json::parse(
                                 R"({"id":"12","big":3.0,"ratio":2,"flag":"True","text":null,
                                     "maybeText":"x","maybeItem":null})"));
  EXPECT_EQ(s.id, 12);
  EXPECT_EQ(s.big, 3);
  EXPECT_FLOAT_EQ(s.ratio, 2.0f);
  EXPECT_TRUE(s.flag);
  EXPECT_EQ(s.text, "");
  EXPECT_EQ(s.maybeText, "x");
  EXPECT_FALSE(s.maybeItem.has_value());
}

// The counterpart of the conversions above. Text becomes a number only when it reads as one, a
// number does not become text or a flag, and 40000 is refused because a 16-bit field ends at
// 32767.
TEST(DictionaryUtilsTest, ValuesOfTheWrongShapeAreRefused) {
  const char* cases[] = {
      R"({"item":5})",              // a number where a map is expected
      R"({"items":{"name":"a"}})",  // a map where an array is expected
      R"({"items":[5]})",           // array elements that are not maps
      R"({"id":40000})",            // out of the 16-bit range
      R"({"id":1.5})",              // a fraction into a whole number
      R"({"id":"twelve"})",
      R"({"flag":1})",
      R"({"text":7})",
      R"({"detail":{"k":3}})",
      R"({"tags":"a,b"})",
  };
  for (const char* text : cases) {
    // A fresh record for each case, so that one refused map cannot affect the next.
    Sample s;
    EXPECT_THROW(DictionaryUtils::Decode(s, Json::parse(text)), DictionaryUtils::DecodeError)
        << text;
  }
  Sample s;
  // The outermost value must be a map too; even an empty array is refused.
  EXPECT_THROW(DictionaryUtils::Decode(s, Json::array()), DictionaryUtils::DecodeError);
  // The first case in the table already proves that this input throws, so only the message is
  // examined here: it must name the field at fault.
  try {
    DictionaryUtils::Decode(s, Json::parse(R"({"item":5})"));
  } catch (const DictionaryUtils::DecodeError& e) {
    EXPECT_NE(std::string(e.what()).find("item"), std::string::npos) << e.what();
  }
}

// Only std::list counts, const or not and whatever its element type. Vectors and strings do not,
// although they are sequences too.
TEST(DictionaryUtilsTest, OnlyListsAreGenericLists) {
  EXPECT_TRUE(DADav::Extension::IsGenericList<std::list<int>>());
  EXPECT_TRUE(DADav::Extension::IsGenericList<const std::list<Item>>());
  EXPECT_FALSE(DADav::Extension::IsGenericList<std::vector<int>>());
  EXPECT_FALSE(DADav::Extension::IsGenericList<std::string>());
}
