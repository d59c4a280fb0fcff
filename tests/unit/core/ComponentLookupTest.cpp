#include "EngineFixture.h"

using namespace engine;

namespace {
class Probe : public Behaviour {};
}  // namespace

// Component::GetComponent was declared without a definition: any use failed to link.
TEST_F(EngineTest, ComponentGetComponentFindsSiblingsOfItsObject) {
  auto* go = GameObject::Create("a");
  auto* first = go->AddComponent<Recorder>(&log, "a");
  auto* probe = go->AddComponent<Probe>();
  EXPECT_EQ(first->GetComponent<Probe>(), probe);
  EXPECT_EQ(probe->GetComponent<Recorder>(), first);
  EXPECT_EQ(probe->GetComponent<Transform>(), go->transform());
  EXPECT_EQ(GameObject::Create("b")->AddComponent<Probe>()->GetComponent<Recorder>(), nullptr);
}
