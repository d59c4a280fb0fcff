// The art catalogues: name and index lookups, and reading art.json.
#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/core/Json.h"
#include "game/data/ArtCatalogueReader.h"

namespace {

// Sets only the name and the colour. The default is white, the colour the reader also gives an
// entry written as a bare name; tests that hold twins pass distinct colours to tell them apart.
ArtAsset Asset(const std::string& name, uint32_t color = 0xFFFFFF) {
  ArtAsset a;
  a.name = name;
  a.color = color;
  return a;
}

}  // namespace

// Comparing addresses rather than names proves two things at once: the lookup hands out the
// element inside the list, not a copy, and of two equal names the earlier position wins. Such a
// pointer lasts only until the vector reallocates.
TEST(ArtCatalogueTest, NameLookupsMatchExactlyAndTakeTheFirstOfTwins) {
  SOSkinImageList textures;
  textures.textures = {Asset("tex_a", 1), Asset("tex_b", 2), Asset("tex_a", 3)};
  ASSERT_NE(textures.GetSkinTexture("tex_a"), nullptr);
  EXPECT_EQ(textures.GetSkinTexture("tex_a"), &textures.textures[0]);
  EXPECT_EQ(textures.GetSkinTexture("tex_b")->color, 2u);
  // A different case, a trailing space and an empty name are all misses: names are neither folded
  // nor trimmed, and a miss is a null pointer the caller has to check.
  EXPECT_EQ(textures.GetSkinTexture("Tex_a"), nullptr);
  EXPECT_EQ(textures.GetSkinTexture("tex_a "), nullptr);
  EXPECT_EQ(textures.GetSkinTexture(""), nullptr);

  SOSkinMeshList meshes;
  meshes.meshes = {Asset("mesh_a"), Asset("mesh_b")};
  EXPECT_EQ(meshes.GetSkinMesh("mesh_b"), &meshes.meshes[1]);
  EXPECT_EQ(meshes.GetSkinMesh("MESH_B"), nullptr);

  SOIconImageList icons;
  icons.sprites = {Asset("icon_a"), Asset("icon_a")};
  EXPECT_EQ(icons.GetIconSprite("icon_a"), &icons.sprites[0]);
  EXPECT_EQ(icons.GetIconSprite("icon_c"), nullptr);
}

// This lookup takes a position, not a gene kind. Kinds start at 1, so a caller subtracts 1 first;
// with six entries the valid positions are 0 to 5.
TEST(ArtCatalogueTest, GeneIconsByPositionWithinTheList) {
  SOGeneIconList genes;
  genes.iconGeneList = {Asset("damage"), Asset("speed"),    Asset("health"),
                        Asset("bounce"), Asset("firerate"), Asset("unknown")};
  EXPECT_EQ(genes.GetGeneIcon(0)->name, "damage");  // ThrowDamageGene (1) is at 0
  EXPECT_EQ(genes.GetGeneIcon(5)->name, "unknown");
  // Just below the range, just past it (6 equals the size) and far below it. A negative position
  // must not wrap round to a large unsigned index.
  EXPECT_EQ(genes.GetGeneIcon(-1), nullptr);
  EXPECT_EQ(genes.GetGeneIcon(6), nullptr);
  EXPECT_EQ(genes.GetGeneIcon(INT16_MIN), nullptr);
  // In an empty list position 0 is already out of range.
  EXPECT_EQ(SOGeneIconList{}.GetGeneIcon(0), nullptr);

  // Both structs are filled by member order, empty first and filled second, so reordering the
  // members would silently swap the two sprites.
  SOPowerUp pip{Asset("empty"), Asset("filled")};
  EXPECT_EQ(pip.GetSpritePowerEmpty().name, "empty");
  EXPECT_EQ(pip.GetSpritePowerFilled().name, "filled");
  SOStarLevel star{Asset("star_empty"), Asset("star_filled")};
  EXPECT_EQ(star.GetSpriteEmpty().name, "star_empty");
  EXPECT_EQ(star.GetSpriteFilled().name, "star_filled");
}

TEST(ArtCatalogueTest, ShippedCataloguesLoad) {
  ArtCatalogueSet art;
  // A fatal check, because the lines below would only repeat the failure on empty catalogues.
  ASSERT_TRUE(ArtCatalogueReader::ReadFile(HORDE_SOURCE_DIR "/content/data/art.json", art));
  EXPECT_FALSE(art.scriptableSkinImg.textures.empty());
  EXPECT_FALSE(art.scriptableSkinMesh.meshes.empty());
  EXPECT_FALSE(art.scriptableIconImg.sprites.empty());
  // Five gene kinds plus the fallback icon for an unknown kind.
  EXPECT_EQ(art.scriptableIconGeneList.iconGeneList.size(), 6u);
  EXPECT_FALSE(art.scriptablePowerUpImg.GetSpritePowerEmpty().name.empty());
  EXPECT_FALSE(art.scriptableStarIconList.GetSpriteFilled().name.empty());
}

// Mixes both spellings of an asset, a bare name and an object with a colour, even within one
// array. The empty sprite list is valid here, whereas a list that is not an array is refused in
// the next test.
TEST(ArtCatalogueTest, ReaderTakesNamesOrNamedColours) {
  const char* text = R"({"formatVersion": 1,
    "SOSkinImageList": {"textures": [{"name": "tex_a", "color": "#6fA34A"}, "tex_b"]},
    "SOSkinMeshList": {"meshes": ["mesh_a"]},
    "SOIconImageList": {"sprites": []},
    "SOGeneIconList": {"iconGeneList": ["g1"]},
    "SOPowerUp": {"powerEmpty": "pe", "powerFilled": {"name": "pf", "color": "#00FF00"}},
    "SOStarLevel": {"starEmpty": "se", "starFilled": "sf"}})";
  ArtCatalogueSet art;
  ASSERT_TRUE(ArtCatalogueReader::ReadText(text, "inline", art));
  // Hex digits are read in either case: "#6fA34A" becomes 0x6FA34A.
  EXPECT_EQ(art.scriptableSkinImg.GetSkinTexture("tex_a")->color, 0x6FA34Au);
  EXPECT_EQ(art.scriptableSkinImg.GetSkinTexture("tex_b")->color, 0xFFFFFFu);
  // The colour survives the round trip from text to number and back, leading zeros included.
  EXPECT_EQ(art.scriptablePowerUpImg.GetSpritePowerFilled().ColorHex(), "#00FF00");
  EXPECT_EQ(art.scriptableStarIconList.GetSpriteEmpty().name, "se");
}

TEST(ArtCatalogueTest, BadCatalogueFileIsReportedAndLoadsNothing) {
  // The valid base document. Each edited case breaks one thing in it, so the expected reason can
  // only come from that edit.
  const std::string good = R"({"formatVersion": 1,
    "SOSkinImageList": {"textures": ["t"]}, "SOSkinMeshList": {"meshes": ["m"]},
    "SOIconImageList": {"sprites": ["i"]}, "SOGeneIconList": {"iconGeneList": ["g"]},
    "SOPowerUp": {"powerEmpty": "pe", "powerFilled": "pf"},
    "SOStarLevel": {"starEmpty": "se", "starFilled": "sf"}})";
  // Parses afresh on each call, so the edits do not add up from case to case.
  auto edited = [&](const std::function<void(engine::Json&)>& edit) {
    engine::Json doc = engine::Json::parse(good);
    edit(doc);
    return doc.dump();
  };
  struct Case {
    std::string text;
    const char* reason;
  };
  // The reasons are substrings of the logged line and spell out the path to the faulty element,
  // index included. The truncated document is written by hand because an edit always yields
  // well-formed JSON.
  const Case cases[] = {
      {edited([](engine::Json& d) { d["formatVersion"] = 7; }), "unknown format version 7"},
      {"{\"formatVersion\": 1", "malformed JSON"},
      {edited([](engine::Json& d) { d.erase("SOStarLevel"); }),
       "missing catalogue \"SOStarLevel\""},
      {edited([](engine::Json& d) { d["SOSkinMeshList"]["meshes"] = "m"; }),
       "missing list SOSkinMeshList.meshes"},
      {edited([](engine::Json& d) { d["SOPowerUp"].erase("powerFilled"); }),
       "missing asset SOPowerUp.powerFilled"},
      {edited([](engine::Json& d) { d["SOIconImageList"]["sprites"][0] = ""; }),
       "SOIconImageList.sprites[0]: empty asset name"},
      {edited([](engine::Json& d) { d["SOGeneIconList"]["iconGeneList"][0] = 3; }),
       "SOGeneIconList.iconGeneList[0]: an asset is a name or an object"},
      {edited([](engine::Json& d) {
         // The nested pairs build an object with a name and a colour, so the entry has the right
         // shape and only the colour text is wrong.
         d["SOSkinImageList"]["textures"][0] = {{"name", "t"}, {"color", "red"}};
       }),
       "SOSkinImageList.textures[0].color: expected \"#RRGGBB\""},
  };
  std::vector<std::string> errors;
  engine::Debug::SetSink([&](engine::LogType type, const std::string& line) {
    if (type == engine::LogType::Error) errors.push_back(line);
  });
  for (const Case& c : cases) {
    errors.clear();
    ArtCatalogueSet art;
    // An entry left from earlier use shows that a failed read empties the result instead of
    // leaving old content behind.
    art.scriptableSkinMesh.meshes.push_back(Asset("stale"));
    EXPECT_FALSE(ArtCatalogueReader::ReadText(c.text, "art.json", art)) << c.reason;
    EXPECT_TRUE(art.scriptableSkinMesh.meshes.empty());
    EXPECT_TRUE(art.scriptableSkinImg.textures.empty());
    // One defect gives one line. This is fatal on failure because the checks below index
    // errors[0].
    ASSERT_EQ(errors.size(), 1u) << c.reason;
    EXPECT_NE(errors[0].find("art.json"), std::string::npos);
    EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
  }
  errors.clear();
  ArtCatalogueSet art;
  EXPECT_FALSE(ArtCatalogueReader::ReadFile("/nonexistent/art.json", art));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("/nonexistent/art.json: file not found"), std::string::npos);
  engine::Debug::SetSink(nullptr);
}
