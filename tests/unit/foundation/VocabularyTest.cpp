/*
 * Checks that looking up an object by tag needs the exact text, since tags are plain strings
 * compared character by character.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "game/foundation/Tag.h"
#include "tests/unit/foundation/FoundationFixture.h"

namespace {

using VocabularyTest = FoundationTest;

TEST_F(VocabularyTest, TagsMatchOnlyExactly) {
  engine::GameObject::Create("controller")->tag = Tag::TAG_Gameplay_Controller;
  struct Case {
    const char* lookedFor;
    bool found;
  };
  // The wrong spellings differ from the real tag by letter case, a missing space, a trailing space
  // or an underscore.
  for (Case c : {Case{"Gameplay Controller", true}, Case{"gameplay Controller", false},
                 Case{"GameplayController", false}, Case{"Gameplay Controller ", false},
                 Case{"Gameplay_Controller", false}}) {
    EXPECT_EQ(engine::GameObject::FindWithTag(c.lookedFor) != nullptr, c.found) << c.lookedFor;
  }
}

}  // namespace
