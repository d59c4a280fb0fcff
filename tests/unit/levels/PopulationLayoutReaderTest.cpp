// Level layout files: the shipped test level, and the faults a file is refused for.
#include <gtest/gtest.h>

#include "content/levels/PopulationLayoutReader.h"

using content::PopulationLayout;
using content::PopulationLayoutReader;

// The level is read from the source tree through HORDE_SOURCE_DIR, so an edit to the shipped file
// that breaks a reader rule fails here with the reader's own message.
TEST(PopulationLayoutReaderTest, TheShippedTestLevelIsValidAndHasEveryKindOfPopulation) {
  std::vector<std::string> errors;
  auto layout =
      PopulationLayoutReader::ReadFile(HORDE_SOURCE_DIR "/content/levels/test_level.json", errors);
  // The message takes errors[0] only when the list has an entry, because indexing an empty vector
  // is undefined. The test has to stop here, since the lines below dereference the layout.
  ASSERT_TRUE(layout) << (errors.empty() ? "" : errors[0]);
  EXPECT_FALSE(layout->houses.empty());
  EXPECT_FALSE(layout->soldierAreas.empty());
  EXPECT_FALSE(layout->carPoints.empty());
  // A file may leave policeLoop out, as the minimal file below does, so this asks for the loop to
  // be there as well as for its two points.
  EXPECT_GE(layout->policeLoop.size(), 2u);
  // Humans respawn 22 to 67 units from the leader, soldiers and cars from 32: the city must reach
  // that far from the start at the origin, with points beyond the inner rings.
  int far = 0;
  // Distances are compared squared, which needs no root: 1000 is about 31.6 squared, so (32, 0)
  // gives 1024 and counts, while (30, 10) gives exactly 1000 and does not. The comparison adds 0
  // or 1 to the total.
  for (const auto& p : layout->humanSpawnPoints) far += p.x * p.x + p.z * p.z > 1000.0f;
  EXPECT_GE(far, 20);
  // 4500 is about 67.1 squared. A half size of 67 gives 4489 and fails, so the ground has to reach
  // past the farthest respawn distance.
  EXPECT_GT(layout->halfSize * layout->halfSize, 4500.0f);
}

TEST(PopulationLayoutReaderTest, AMinimalFileKeepsTheDefaults) {
  std::vector<std::string> errors;
  // Beyond the two required keys the text holds one car point, without a yaw, so that there is an
  // entry whose default can be read.
  auto layout = PopulationLayoutReader::ReadText(
      R"({"formatVersion": 1, "halfSize": 50, "carPoints": [{"x": 1, "z": 2}]})", errors);
  ASSERT_TRUE(layout);
  EXPECT_EQ(layout->carPoints[0].yaw, 0.0f);
  EXPECT_EQ(layout->meteors.timeToWaitFirst, 10.0f);
  EXPECT_EQ(layout->meteors.offsetY, 100.0f);
  EXPECT_EQ(layout->meteors.power, 3000.0f);
}

TEST(PopulationLayoutReaderTest, FaultyFilesAreRefusedWithWhereTheFaultIs) {
  // Matching a fragment leaves the rest of the wording free but pins the place and the reason.
  // List positions count from 0, while the label given to an unnamed house counts from 1, hence
  // "houses[0] (House 1)". The point [60, 0] is outside because half size 50 lets coordinates run
  // from -50 to 50.
  const struct {
    const char* text;
    const char* fault;  // part of the first error
  } cases[] = {
      {"not json", "not valid JSON"},
      {"[1, 2]", "one JSON object"},
      {R"({"halfSize": 50})", "formatVersion"},
      {R"({"formatVersion": 2, "halfSize": 50})", "2 is not a version"},
      {R"({"formatVersion": 1})", "\"halfSize\" is missing"},
      {R"({"formatVersion": 1, "halfSize": -5})", "halfSize: must be above 0"},
      {R"({"formatVersion": 1, "halfSize": 50, "houses": [{"x": 0, "z": 0, "width": 4,
          "depth": 4, "height": 3, "level": 6}]})",
       "houses[0] (House 1): level 6 is not 1 to 5"},
      {R"({"formatVersion": 1, "halfSize": 50, "houses": [{"x": 0, "z": 0, "width": 4,
          "depth": 0, "height": 3, "level": 2}]})",
       "must be above 0"},
      {R"({"formatVersion": 1, "halfSize": 50, "houses": [{"x": 0, "width": 4, "depth": 4,
          "height": 3, "level": 2}]})",
       "houses[0]: \"z\" is missing"},
      {R"({"formatVersion": 1, "halfSize": 50, "houses": [{"x": 0, "z": 0, "width": 4,
          "depth": 4, "height": 3, "level": 2.5}]})",
       "houses[0].level: must be a whole number"},
      {R"({"formatVersion": 1, "halfSize": 50, "humanSpawnPoints": [[1, 2], [60, 0]]})",
       "humanSpawnPoints[1]: lies outside the ground"},
      {R"({"formatVersion": 1, "halfSize": 50, "humanSpawnPoints": [[1, 2, 3]]})",
       "humanSpawnPoints[0]: must be a pair"},
      {R"({"formatVersion": 1, "halfSize": 50, "humanSpawnPoints": {"a": 1}})",
       "humanSpawnPoints: must be a list"},
      {R"({"formatVersion": 1, "halfSize": 50, "soldierAreas": [{"x": 0, "z": 0, "halfX": 0,
          "halfZ": 5}]})",
       "soldierAreas[0]: halfX and halfZ"},
      {R"({"formatVersion": 1, "halfSize": 50, "carPoints": [{"x": "a", "z": 0}]})",
       "carPoints[0].x: must be a number"},
      {R"({"formatVersion": 1, "halfSize": 50, "policeLoop": [[0, 0]]})", "two points or more"},
      {R"({"formatVersion": 1, "halfSize": 50, "meteors": {"offsetY": 0}})",
       "meteors.offsetY: must be above 0"},
  };
  for (const auto& c : cases) {
    // A new list for each row means that errors[0] can only come from that row.
    std::vector<std::string> errors;
    EXPECT_FALSE(PopulationLayoutReader::ReadText(c.text, errors)) << c.text;
    // An empty list would make errors[0] below invalid, so this ends the whole test and the later
    // rows do not run.
    ASSERT_FALSE(errors.empty()) << c.text;
    EXPECT_NE(errors[0].find(c.fault), std::string::npos) << errors[0];
  }
}

TEST(PopulationLayoutReaderTest, MissionPointsAreReadAndCheckedWithTheLayout) {
  std::vector<std::string> errors;
  auto shipped =
      PopulationLayoutReader::ReadFile(HORDE_SOURCE_DIR "/content/levels/test_level.json", errors);
  ASSERT_TRUE(shipped) << (errors.empty() ? "" : errors[0]);
  // 100 zombies in 150 s at Hard: one truck takes 20 every 32 s or so, too few.
  EXPECT_GE(shipped->escapeTrucks.size(), 2u);
  EXPECT_GE(shipped->cannons.size(), 1u);

  // The truck drives from (1, 2) to (1, 12), which is 10 units and above the minimum of 5 checked
  // below. The cannon leaves out its yaw to show the default.
  auto layout = PopulationLayoutReader::ReadText(
      R"({"formatVersion": 1, "halfSize": 50,
          "escapeTrucks": [{"name": "T", "park": [1, 2], "target": [1, 12]}],
          "cannons": [{"name": "C", "x": -3, "z": 4}]})",
      errors);
  ASSERT_TRUE(layout) << (errors.empty() ? "" : errors[0]);
  EXPECT_EQ(layout->escapeTrucks[0].name, "T");
  // A pair is read as x, then z, so the second number of [1, 12] lands in z.
  EXPECT_EQ(layout->escapeTrucks[0].target.z, 12.0f);
  EXPECT_EQ(layout->cannons[0].at.x, -3.0f);
  EXPECT_EQ(layout->cannons[0].yaw, 0.0f);

  // Each row holds only the mission part of a file. Driving from [0, 0] to [3, 3] is about 4.24
  // units, under the minimum of 5. In the last row a cannon repeats a truck's name: names must
  // differ across both kinds, not just within one list.
  const struct {
    const char* points;
    const char* fault;
  } cases[] = {
      {R"("escapeTrucks": [{"park": [0, 0], "target": [0, 9]}])", "escapeTrucks[0]: needs a name"},
      {R"("escapeTrucks": [{"name": "T", "park": [0, 0]}])", "\"target\" is missing"},
      {R"("escapeTrucks": [{"name": "T", "park": [0, 0, 0], "target": [0, 9]}])",
       "escapeTrucks[0].park: must be a pair"},
      {R"("escapeTrucks": [{"name": "T", "park": [0, 0], "target": [0, 60]}])",
       "escapeTrucks[0] (T): lies outside the ground"},
      {R"("escapeTrucks": [{"name": "T", "park": [0, 0], "target": [3, 3]}])",
       "(T): drives less than 5 units"},
      {R"("cannons": [{"name": "C", "x": 0, "z": 0, "yaw": "north"}])",
       "cannons[0].yaw: must be a number"},
      {R"("escapeTrucks": [{"name": "T", "park": [0, 0], "target": [0, 9]}],
          "cannons": [{"name": "T", "x": 5, "z": 5}])",
       "cannons[0] (T): has the name of another mission point"},
  };
  for (const auto& c : cases) {
    // The two required keys come first and are valid, so the fault found is the one in the spliced
    // fragment.
    const std::string text =
        std::string(R"({"formatVersion": 1, "halfSize": 50, )") + c.points + "}";
    std::vector<std::string> faults;
    EXPECT_FALSE(PopulationLayoutReader::ReadText(text, faults)) << text;
    ASSERT_FALSE(faults.empty()) << text;
    EXPECT_NE(faults[0].find(c.fault), std::string::npos) << faults[0];
  }
}

TEST(PopulationLayoutReaderTest, AMissingFileIsReportedByName) {
  std::vector<std::string> errors;
  EXPECT_FALSE(PopulationLayoutReader::ReadFile("/no/such/level.json", errors));
  // Exactly one error: a file that cannot be opened must not also be reported as bad JSON.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("/no/such/level.json"), std::string::npos);
}
