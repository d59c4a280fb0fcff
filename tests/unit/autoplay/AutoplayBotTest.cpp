// The autoplay bot on a small walled yard: it walks round a house to the human behind it.
#include "app/autoplay/AutoplayBot.h"
#include "engine/physics/BoxCollider.h"
#include "game/world/WorldPrefabs.h"
#include "tests/unit/level/LevelFixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;

class AutoplayBotTest : public LevelTest {
 protected:
  static GameObject* Box(const char* name, const char* tag, Vector3 at, Vector3 size) {
    GameObject* go = GameObject::Create(name);
    go->tag = tag;
    go->transform()->SetPosition(at);
    go->AddComponent<engine::BoxCollider>()->SetSize(size);
    return go;
  }

  // The leader at the origin facing +z, a house across his way, a human behind it.
  GameObject* BuildYard(Vector3 humanAt) {
    engine::SceneManager::CreateActiveScene("Level 1");
    WorldPrefabs::ConfigureLayers();
    Box("Ground", Tag::TAG_Ground, Vector3(0, -0.5f, 0), Vector3(80, 1, 80));
    Box("House", Tag::TAG_House, Vector3(0, 3, 10), Vector3(16, 6, 4));
    GameObject* leader = WorldPrefabs::BuildRozidor(Vector3(0.0f));
    GameObject* controller = GameObject::Create("Gameplay Controller");
    controller->tag = Tag::TAG_Gameplay_Controller;
    WorldPrefabs::BuildHorde(controller, leader->transform());
    content::BuildLevelHud();
    GameObject* human = GameObject::Create("Human");
    human->tag = Tag::TAG_Human;
    human->transform()->SetPosition(humanAt);
    return leader;
  }

  // Seconds of game time until the leader comes within `reach` of `to` (-1 if not in `limit`).
  static double TimeToReach(GameObject* leader, Vector3 to, float reach, double limit) {
    const double start = engine::Time::timeAsDouble;
    while (engine::Time::timeAsDouble - start < limit) {
      engine::Runtime::Get().Step();
      Vector3 p = leader->transform()->position();
      p.y = 0.0f;
      if (engine::Math::Magnitude(p - to) < reach) return engine::Time::timeAsDouble - start;
    }
    return -1.0;
  }
};

TEST_F(AutoplayBotTest, WalksRoundAHouseToTheHumanBehindIt) {
  PrepareRun();
  const Vector3 human(0.0f, 0.0f, 20.0f);
  GameObject* leader = BuildYard(human);
  AutoplayBot* bot = AutoplayBot::Create();
  const double t = TimeToReach(leader, human, 2.0f, 30.0);
  EXPECT_GE(t, 0.0) << "the leader stopped at " << leader->transform()->position().x << ", "
                    << leader->transform()->position().z;
  EXPECT_EQ(bot->run().level, 0);
  EXPECT_EQ(bot->run().mission, 0);
}

TEST_F(AutoplayBotTest, StandsStillWhenThereIsNothingToChase) {
  PrepareRun();
  BuildYard(Vector3(0.0f, 0.0f, 20.0f));
  GameObject::Find("Human")->SetActive(false);
  AutoplayBot* bot = AutoplayBot::Create();
  RunFor(3.0);
  EXPECT_EQ(bot->aim(), AutoplayBot::Aim::Idle);
  EXPECT_EQ(bot->stick(), engine::Vector2(0.0f));
}

}  // namespace
