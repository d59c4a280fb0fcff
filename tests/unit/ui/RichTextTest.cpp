/*
 * Checks how marked-up text is split into runs of text and sprites, and how colours convert to and
 * from hex. Table cases compare each parsed run with an expected one and then read the same source
 * back through DisplayText. Separate tests cover a text that changes after it was read, and hex
 * strings that must be refused.
 */
#include <gtest/gtest.h>

#include "engine/ui/RichText.h"

using namespace engine;

namespace {

// The helpers T and S set just the fields that matter and leave the rest at their defaults, which
// the loop below compares too.
RichTextRun T(std::string text, std::optional<Color> color = std::nullopt) {
  RichTextRun r;
  r.text = std::move(text);
  r.color = color;
  return r;
}
RichTextRun S(int sprite) {
  RichTextRun r;
  r.kind = RichTextRun::Kind::Sprite;
  r.sprite = sprite;
  return r;
}

const Color kGreen = Color::FromRGB(0x68, 0xE3, 0x00);
const Color kRed = Color::FromRGB(255, 0, 0);

// A closing tag returns to the colour around it: in the nested case "c" is red again and "d" has
// no colour. A refused opening tag leaves its closing tag without a partner, so both stay in a
// single text run with the words between them.
TEST(RichTextTest, ParsesColoursAndSpritesAndKeepsMalformedTagsAsText) {
  struct Case {
    const char* source;
    std::vector<RichTextRun> runs;
    const char* display;
  } cases[] = {
      {"12/20", {T("12/20")}, "12/20"},
      {"", {}, ""},
      {"<color=#68E300>12/20</color>", {T("12/20", kGreen)}, "12/20"},
      {"Brains: <color=#1BFF00>1000</color>",
       {T("Brains: "), T("1000", Color::FromRGB(0x1B, 0xFF, 0x00))},
       "Brains: 1000"},
      {"<sprite=0> <color=#68E300>150%</color>",
       {S(0), T(" "), T("150%", kGreen)},
       "<sprite=0> 150%"},
      {"Get a <sprite=0>", {T("Get a "), S(0)}, "Get a <sprite=0>"},
      {"<sprite=5>", {S(5)}, "<sprite=5>"},
      {"<sprite index=3>!", {S(3), T("!")}, "<sprite=3>!"},
      {"Capacity:\n <color=#FF066A>3/20</color>",
       {T("Capacity:\n "), T("3/20", Color::FromRGB(0xFF, 0x06, 0x6A))},
       "Capacity:\n 3/20"},
      // Nesting, an unclosed colour, case, quotes, alpha and names.
      {"<color=#FF0000>a<color=#68E300>b</color>c</color>d",
       {T("a", kRed), T("b", kGreen), T("c", kRed), T("d")},
       "abcd"},
      {"<color=#FF0000>runs to the end", {T("runs to the end", kRed)}, "runs to the end"},
      {"<COLOR=#ff0000>x</Color>", {T("x", kRed)}, "x"},
      {"<color=\"#FF0000\">x</color>", {T("x", kRed)}, "x"},
      {"<color=#FF000080>x</color>", {T("x", Color::FromRGB(255, 0, 0, 128))}, "x"},
      {"<color=red>x</color>", {T("x", kRed)}, "x"},
      // Malformed or unknown: kept as written.
      {"<color=#12345>x</color>", {T("<color=#12345>x</color>")}, "<color=#12345>x</color>"},
      {"<color=#GG0000>x", {T("<color=#GG0000>x")}, "<color=#GG0000>x"},
      {"<color=>x", {T("<color=>x")}, "<color=>x"},
      {"x</color>", {T("x</color>")}, "x</color>"},
      {"<sprite=abc>", {T("<sprite=abc>")}, "<sprite=abc>"},
      {"<sprite=-1>", {T("<sprite=-1>")}, "<sprite=-1>"},
      {"<sprite=>", {T("<sprite=>")}, "<sprite=>"},
      {"<b>bold</b>", {T("<b>bold</b>")}, "<b>bold</b>"},
      {"a < b > c", {T("a < b > c")}, "a < b > c"},
      {"<color=#FF0000", {T("<color=#FF0000")}, "<color=#FF0000"},
      {"<<color=#FF0000>x", {T("<"), T("x", kRed)}, "<x"},
      {"( \xcd\xa1\xc2\xb0 \xcd\x9c\xca\x96 \xcd\xa1\xc2\xb0)",
       {T("( \xcd\xa1\xc2\xb0 \xcd\x9c\xca\x96 \xcd\xa1\xc2\xb0)")},
       "( \xcd\xa1\xc2\xb0 \xcd\x9c\xca\x96 \xcd\xa1\xc2\xb0)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    auto runs = RichText::Parse(c.source);
    // A wrong count has to stop the test here, because the loop would index past the shorter list.
    ASSERT_EQ(runs.size(), c.runs.size());
    for (size_t i = 0; i < runs.size(); ++i) {
      EXPECT_EQ(runs[i].kind, c.runs[i].kind) << i;
      EXPECT_EQ(runs[i].text, c.runs[i].text) << i;
      EXPECT_EQ(runs[i].sprite, c.runs[i].sprite) << i;
      // Stops on a mismatch, since the expected colour is dereferenced below whenever the parsed
      // one is set.
      ASSERT_EQ(runs[i].color.has_value(), c.runs[i].color.has_value()) << i;
      if (runs[i].color) {
        EXPECT_TRUE(runs[i].color->SameBytes(*c.runs[i].color)) << i;
      }
    }
    RichText text;
    text.text = c.source;
    // Display text drops colour tags but writes sprites in one form, so "<sprite index=3>!" reads
    // back as "<sprite=3>!".
    EXPECT_EQ(text.DisplayText(), c.display);
  }
}

TEST(RichTextTest, ReparsesWhenTheTextChanges) {
  RichText t;
  t.text = "<color=#68E300>19/20</color>";
  EXPECT_EQ(t.plainText(), "19/20");
  // The text is a plain field with no setter to announce the change, so the next read has to
  // notice it. Unlike DisplayText, plainText leaves the sprite out, though it still counts as a
  // run.
  t.text = "<sprite=2>20/20";
  EXPECT_EQ(t.plainText(), "20/20");
  ASSERT_EQ(t.runs().size(), 2u);
  EXPECT_EQ(t.runs()[0].sprite, 2);
}

// Input may omit the # and use small letters; output has the # and capitals. Alpha is written only
// when the colour is not opaque: 68 is 44 in hex and 128 is 80, giving #44444480.
TEST(ColorTest, HexRoundTripAndRejects) {
  EXPECT_EQ(Color::FromHex("#68E300")->ToHex(), "#68E300");
  EXPECT_EQ(Color::FromHex("e22600")->ToHex(), "#E22600");
  EXPECT_EQ(Color::FromRGB(68, 68, 68, 128).ToHex(), "#44444480");
  EXPECT_TRUE(Color::FromRGB(11, 114, 43).SameBytes(*Color::FromHex("#0B722B")));
  // These have no, three, seven or nine digits, or six with one that is not hex.
  for (const char* bad : {"", "#", "#FFF", "#FFFFFFF", "#FFFFFG", "#FFFFFFFFF"}) {
    EXPECT_FALSE(Color::FromHex(bad).has_value()) << bad;
  }
}

}  // namespace
