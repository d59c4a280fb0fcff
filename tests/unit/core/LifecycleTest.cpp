/*
 * Runs small object trees through whole frames and checks the order of lifecycle hooks, the moment
 * destruction takes effect, world values in a transform hierarchy, prefab placement, scene
 * switches, game time and quitting. Many tests add components that append to a shared log, step
 * the runtime with Frames (a count of frames) or RunFor (seconds), then compare the log exactly or
 * count its entries, so a surplus call shows as well as a missing one. Ref handles tell whether an
 * object outlived a step. The last test exits the process with objects still alive, so it does its
 * work in a child process.
 */
#include <functional>
#include <map>

#include "EngineFixture.h"
#include "engine/core/Application.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneManager.h"

using namespace engine;
using Log = std::vector<std::string>;

TEST_F(EngineTest, AwakeAndOnEnableRunAtAddStartBeforeFirstUpdate) {
  auto* go = GameObject::Create("a");
  auto* r = go->AddComponent<Recorder>(&log, "a");
  r->logUpdates = true;
  // Both hooks have run by the time AddComponent returns, before any frame; Start is left to the
  // first frame, ahead of that frame's Update.
  EXPECT_EQ(log, (Log{"a:Awake", "a:OnEnable"}));
  Frames(1);
  // 1/60 s is less than one fixed step, so the first frame has none.
  EXPECT_EQ(log, (Log{"a:Awake", "a:OnEnable", "a:Start", "a:Update"}));
}

TEST_F(EngineTest, InactiveParentHoldsBackChildUntilActivated) {
  auto* parent = GameObject::Create("p");
  parent->SetActive(false);
  auto* child = GameObject::Create("c", parent->transform());
  child->AddComponent<Recorder>(&log, "c");
  // The child's own switch stays on; it is inactive only through its parent, which is why
  // activating the parent alone is enough to wake it.
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());
  Frames(2);
  EXPECT_TRUE(log.empty());
  parent->AddComponent<Recorder>(&log, "p");
  parent->SetActive(true);
  // Activation goes down the tree and finishes both hooks on the parent before it reaches the
  // child, so a child's Awake can rely on a parent that is already awake and enabled.
  EXPECT_EQ(log, (Log{"p:Awake", "p:OnEnable", "c:Awake", "c:OnEnable"}));
  parent->SetActive(false);
  parent->SetActive(true);
  // Awake only once; OnEnable/OnDisable on every switch.
  EXPECT_EQ(std::count(log.begin(), log.end(), "c:Awake"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "c:OnEnable"), 2);
  EXPECT_EQ(std::count(log.begin(), log.end(), "c:OnDisable"), 1);
}

TEST_F(EngineTest, DisableDuringUpdateStopsLaterUpdatesThatFrame) {
  auto* a = GameObject::Create("a")->AddComponent<Recorder>(&log, "a");
  auto* b = GameObject::Create("b")->AddComponent<Recorder>(&log, "b");
  b->logUpdates = true;
  // a was created first, so its Update comes before b's in the same frame. Switching b off there
  // must take effect at once, not from the next frame on.
  a->onUpdate = [&] { b->SetEnabled(false); };
  Frames(1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "b:Update"), 0);
  EXPECT_EQ(log.back(), "b:OnDisable");
  b->SetEnabled(true);
  // Without this a would switch b off again in the next frame, and b's Update would still be
  // missing.
  a->onUpdate = nullptr;
  Frames(1);
  EXPECT_EQ(log.back(), "b:Update");
}

TEST_F(EngineTest, DestroyIsDeferredToEndOfFrameAndRefsGoNull) {
  auto* go = GameObject::Create("a");
  auto* child = GameObject::Create("child", go->transform());
  child->AddComponent<Recorder>(&log, "child");
  auto* r = go->AddComponent<Recorder>(&log, "a");
  Ref<GameObject> ref(go);
  Ref<Recorder> childRec(child->GetComponent<Recorder>());
  // Destroy is called from inside a frame, from a component of the very object being destroyed.
  // The marker pushed afterwards lets the checks below tell an OnDestroy run inside the Destroy
  // call from one run later.
  r->onUpdate = [&] {
    Object::Destroy(go);
    EXPECT_TRUE(ref);  // still there for the rest of the frame
    log.push_back("after-destroy");
  };
  Frames(1);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(childRec);
  EXPECT_EQ(GameObject::Find("child"), nullptr);
  auto at = std::find(log.begin(), log.end(), "after-destroy");
  ASSERT_NE(at, log.end());
  // The search starts at the marker, so an OnDestroy logged before it would not count. The child
  // must get its own OnDestroy although only the parent was passed to Destroy.
  EXPECT_NE(std::find(at, log.end(), "a:OnDestroy"), log.end());
  EXPECT_NE(std::find(at, log.end(), "child:OnDestroy"), log.end());
}

TEST_F(EngineTest, DelayedDestroyWaitsGameTime) {
  auto* go = GameObject::Create("a");
  Ref<GameObject> ref(go);
  Object::Destroy(go, 0.5f);
  // The delay is 0.5 s: after 0.4 s the object is still there, and after 0.6 s in total it is
  // gone.
  engine::Runtime::Get().RunFor(0.4);
  EXPECT_TRUE(ref);
  engine::Runtime::Get().RunFor(0.2);
  EXPECT_FALSE(ref);
}

TEST_F(EngineTest, ComponentDestroyLeavesObject) {
  auto* go = GameObject::Create("a");
  auto* r = go->AddComponent<Recorder>(&log, "a");
  Object::Destroy(r);
  Frames(1);
  EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
  // Even a component that is only removed is disabled before it is destroyed. There is no Start
  // entry, because the removal was asked for before the first frame.
  EXPECT_EQ(log, (Log{"a:Awake", "a:OnEnable", "a:OnDisable", "a:OnDestroy"}));
}

// Hooks come in pairs: a component that never had its Awake has nothing to undo, so it gets
// neither OnDisable nor OnDestroy.
TEST_F(EngineTest, NeverActivatedObjectGetsNoOnDestroy) {
  auto* go = GameObject::Create("a");
  go->SetActive(false);
  go->AddComponent<Recorder>(&log, "a");
  Object::Destroy(go);
  Frames(1);
  EXPECT_TRUE(log.empty());
}

TEST_F(EngineTest, FindsSeeActiveObjectsOnlyAndTagsAreExact) {
  auto* a = GameObject::Create("a");
  a->tag = "Gameplay Controller";
  auto* b = GameObject::Create("b");
  b->tag = "Gameplay Controller";
  b->SetActive(false);
  EXPECT_EQ(GameObject::FindWithTag("Gameplay Controller"), a);
  // The two misses differ from the real tag by the case of one letter and by the missing space, so
  // a lookup that folds case or strips blanks would fail here.
  EXPECT_EQ(GameObject::FindWithTag("Gameplay controller"), nullptr);
  EXPECT_EQ(GameObject::FindWithTag("GameplayController"), nullptr);
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("Gameplay Controller").size(), 1u);
}

TEST_F(EngineTest, TransformHierarchyWorldValues) {
  auto* p = GameObject::Create("p");
  p->transform()->SetPosition({10, 0, 0});
  p->transform()->SetRotation(Math::Euler(0, 90, 0));
  auto* c = GameObject::Create("c", p->transform());
  // A turn of 90 degrees about y carries local +z to world +x, so the offset (0, 0, 1) from a
  // parent at (10, 0, 0) ends at (11, 0, 0).
  c->transform()->SetLocalPosition({0, 0, 1});
  Vector3 w = c->transform()->position();
  EXPECT_NEAR(w.x, 11.0f, 1e-4);
  EXPECT_NEAR(w.z, 0.0f, 1e-4);
  EXPECT_NEAR(p->transform()->forward().x, 1.0f, 1e-4);
  // With no second argument SetParent keeps the world position, so x stays 11 and the local value
  // has to change to match.
  c->transform()->SetParent(nullptr);
  EXPECT_NEAR(c->transform()->position().x, 11.0f, 1e-4);
  EXPECT_EQ(p->transform()->childCount(), 0);
}

TEST_F(EngineTest, ChildOfAGroupAtTheOriginFollowsTheGroupOnceItMovesTurnsScalesOrGetsAParent) {
  // A root at the origin, unturned and unscaled, passes its children's values through; each way
  // of leaving that state must show in the child's world values at once.
  struct Case {
    const char* name;
    std::function<void(Transform*, Transform*)> change;  // (group, other root)
    Vector3 expected;
  };
  // Each expected value follows from the child's local (1, 2, 3). The turn by 90 degrees about y
  // gives (z, y, -x), which is (3, 2, -1). The parented case passes false to keep local values, so
  // the other root's height of 5 is added: (1, 7, 3).
  const Case cases[] = {
      {"moved",
       [](Transform* g, Transform*) {
         g->SetPosition({10, 0, 0});
       },
       {11, 2, 3}},
      {"scaled",
       [](Transform* g, Transform*) {
         g->SetLocalScale({2, 2, 2});
       },
       {2, 4, 6}},
      {"turned",
       [](Transform* g, Transform*) {
         g->Rotate({0, 90, 0});
       },
       {3, 2, -1}},
      {"parented", [](Transform* g, Transform* o) { g->SetParent(o, false); }, {1, 7, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* other = GameObject::Create("other")->transform();
    other->SetPosition({0, 5, 0});
    auto* group = GameObject::Create("group")->transform();
    auto* child = GameObject::Create("child", group)->transform();
    child->SetPosition({1, 2, 3});
    EXPECT_EQ(child->localPosition(), Vector3(1, 2, 3));
    c.change(group, other);
    // The child's position was set before the change, so a world value kept from that time would
    // show here as a stale (1, 2, 3).
    const Vector3 w = child->position();
    EXPECT_NEAR(w.x, c.expected.x, 1e-4);
    EXPECT_NEAR(w.y, c.expected.y, 1e-4);
    EXPECT_NEAR(w.z, c.expected.z, 1e-4);
    // Back at the origin as a root: the child's world values are its local ones again.
    group->SetParent(nullptr, false);
    group->SetLocalPosition(Vector3(0.0f));
    group->SetLocalRotation(Math::Identity());
    group->SetLocalScale(Vector3(1.0f));
    // Compared exactly, unlike the values above: a group with no offset, turn or scale must hand
    // the child's values through without rounding.
    EXPECT_EQ(child->position(), Vector3(1, 2, 3));
    Runtime::Get().DestroyImmediate(other->gameObject());
    Runtime::Get().DestroyImmediate(group->gameObject());
  }
}

TEST_F(EngineTest, StepHooksKeepCreationOrderWhileComponentsWithoutThemAreSkipped) {
  // The log pointer is null until add fills it in, and the step hooks use it unchecked, so it has
  // to be set before the next frame runs.
  struct Ticker : Behaviour {
    Log* log = nullptr;
    std::string id;
    void FixedUpdate() override { log->push_back(id + ":Fixed"); }
    void Update() override { log->push_back(id + ":Update"); }
  };
  struct LateOnly : Behaviour {
    Log* log = nullptr;
    void LateUpdate() override { log->push_back("late:Late"); }
  };
  auto add = [&](const std::string& id) {
    auto* t = GameObject::Create(id)->AddComponent<Ticker>();
    t->log = &log;
    t->id = id;
    return t;
  };
  Ticker* a = add("a");
  auto* quiet = GameObject::Create("quiet")->AddComponent<Behaviour>();
  GameObject::Create("late")->AddComponent<LateOnly>()->log = &log;
  Ticker* b = add("b");
  // This is a global setting, so it is put back at the end. The checks in between are EXPECTs,
  // which do not leave the test early.
  const float step = Time::fixedDeltaTime;
  Time::fixedDeltaTime = 1.0f / 60.0f;  // one fixed step a frame
  Frames(2);
  log.clear();
  // The list of components to step is disturbed in three ways before the order is checked: one
  // without hooks is removed, the first is switched off and on again, and a new one is added.
  // Re-enabled, a must return to its place ahead of b, not join the end behind c.
  Object::Destroy(quiet);
  a->SetEnabled(false);
  Frames(1);
  Ticker* c = add("c");
  a->SetEnabled(true);
  log.clear();
  Frames(1);
  EXPECT_EQ(
      log, (Log{"a:Fixed", "b:Fixed", "c:Fixed", "a:Update", "b:Update", "c:Update", "late:Late"}));
  Time::fixedDeltaTime = step;
  (void)b;
  (void)c;
}

TEST_F(EngineTest, PrefabInstantiatePlacesBeforeAwake) {
  Vector3 seen(0.0f);
  struct Probe : Behaviour {
    Vector3* out;
    explicit Probe(Vector3* o) : out(o) {}
    void Awake() override { *out = transform()->position(); }
  };
  // The builder adds the component before the caller's position is known to it, so Awake has to be
  // held back until Instantiate has placed the root; otherwise seen would not be (1, 2, 3).
  Prefab prefab("thing", [&](GameObject& root) { root.AddComponent<Probe>(&seen); });
  GameObject* go = prefab.Instantiate({1, 2, 3});
  EXPECT_TRUE(go->activeSelf());
  EXPECT_EQ(seen, Vector3(1, 2, 3));
  EXPECT_EQ(go->name, "thing");
}

TEST_F(EngineTest, SceneLoadKeepsPersistentObjectsAndDestroysTheRest) {
  SceneManager::RegisterScene("One", [&] { GameObject::Create("one-obj"); });
  SceneManager::RegisterScene("Two", [&] { GameObject::Create("two-obj"); });
  auto op = SceneManager::LoadSceneAsync("One");
  ASSERT_TRUE(op);
  Frames(2);
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(SceneManager::GetActiveScene().name, "One");
  auto* keeper = GameObject::Create("keeper");
  keeper->AddComponent<Recorder>(&log, "keeper");
  Object::DontDestroyOnLoad(keeper);
  auto* local = GameObject::Create("local");
  local->AddComponent<Recorder>(&log, "local");
  Ref<GameObject> keepRef(keeper), localRef(local);

  auto op2 = SceneManager::LoadSceneAsync("Two");
  // Holds the load just short of the switch: progress stops at 0.9 and scene One stays active
  // however many frames pass, until the flag is set again.
  op2->allowSceneActivation = false;
  Frames(5);
  EXPECT_FLOAT_EQ(op2->progress(), 0.9f);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "One");
  op2->allowSceneActivation = true;
  Frames(1);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Two");
  EXPECT_TRUE(keepRef);
  EXPECT_FALSE(localRef);
  // Objects made by the scene's own builder go with the scene, just like local, which was created
  // by hand while One was active.
  EXPECT_EQ(GameObject::Find("one-obj"), nullptr);
  EXPECT_NE(GameObject::Find("two-obj"), nullptr);
  EXPECT_EQ(std::count(log.begin(), log.end(), "keeper:OnDestroy"), 0);
  EXPECT_EQ(std::count(log.begin(), log.end(), "local:OnDestroy"), 1);
}

// Noise in a level is seeded by these ids: objects added to a menu must not change the level.
TEST_F(EngineTest, SceneInstanceIdsCountFromTheScenesBuildWhateverCameBefore) {
  int menuObjects = 0;
  int firstIdInLevel = 0;
  // The builder captures the count by reference, so one registration makes an empty menu in the
  // first round and seven objects in the second.
  SceneManager::RegisterScene("Menu", [&] {
    for (int i = 0; i < menuObjects; ++i) GameObject::Create("menu-obj");
  });
  SceneManager::RegisterScene(
      "Level", [&] { firstIdInLevel = GameObject::Create("level-obj")->SceneInstanceId(); });
  std::vector<int> seen;
  for (int n : {0, 7}) {
    menuObjects = n;
    for (const char* scene : {"Menu", "Level"}) {
      ASSERT_TRUE(SceneManager::LoadSceneAsync(scene));
      Frames(2);
    }
    seen.push_back(firstIdInLevel);
  }
  // The level's first object gets id 1 in both rounds; a counter running on from the menu would
  // give a higher id after the seven menu objects.
  EXPECT_EQ(seen, (std::vector<int>{1, 1}));
}

TEST_F(EngineTest, UnknownSceneLoadReturnsNull) {
  EXPECT_EQ(SceneManager::LoadSceneAsync("Nope"), nullptr);
}

TEST_F(EngineTest, FixedStepsFollowScaledTimeAndStopAtTimeScaleZero) {
  auto* r = GameObject::Create("a")->AddComponent<Recorder>(&log, "a");
  r->logUpdates = true;
  engine::Runtime::Get().RunFor(1.0);
  // One second holds 50 fixed steps of 0.02 s and 60 frames of 1/60 s.
  EXPECT_EQ(std::count(log.begin(), log.end(), "a:FixedUpdate"), 50);
  EXPECT_EQ(std::count(log.begin(), log.end(), "a:Update"), 60);
  log.clear();
  Time::timeScale = 0.0f;
  engine::Runtime::Get().RunFor(1.0);
  EXPECT_EQ(std::count(log.begin(), log.end(), "a:FixedUpdate"), 0);
  // At scale zero frames go on and Update with them, but game time stands at 1 s while unscaled
  // time reaches 2 s.
  EXPECT_EQ(std::count(log.begin(), log.end(), "a:Update"), 60);
  EXPECT_NEAR(Time::time, 1.0f, 1e-4);
  EXPECT_NEAR(Time::unscaledTime, 2.0f, 1e-4);
}

TEST_F(EngineTest, QuitRunsOnApplicationQuitThenTearsDown) {
  struct Q : Behaviour {
    Log* log;
    explicit Q(Log* l) : log(l) {}
    void OnApplicationQuit() override { log->push_back("quit"); }
    void OnDestroy() override { log->push_back("destroy"); }
  };

  GameObject::Create("a")->AddComponent<Q>(&log);
  Application::Quit();
  Frames(1);
  EXPECT_TRUE(engine::Runtime::Get().HasQuit());
  // Quit only asks for the end; the next frame carries it out, and every component must hear of it
  // before any teardown, while its object still exists.
  EXPECT_EQ(log, (Log{"quit", "destroy"}));
}

// exit() with live objects runs static destructors; components must not then run into services
// that were destroyed before the runtime (found with a window closed from outside).
namespace {
struct UsesStatic : Behaviour {
  // Reaches into the registry on destruction, so it must not run once the registry's own static
  // destructor has run.
  ~UsesStatic() override { registry().erase(InstanceId()); }
  static std::map<int, std::string>& registry() {
    static std::map<int, std::string> r;
    return r;
  }
};
void BuildAndExit() {
  engine::Runtime::Get();  // constructed first, so destroyed after the registry
  for (int i = 0; i < 8; ++i) {
    auto* c = GameObject::Create("live")->AddComponent<UsesStatic>();
    UsesStatic::registry()[c->InstanceId()] = "entry";
  }
  std::exit(0);
}
}  // namespace

TEST(RuntimeExitTest, ExitWithLiveObjectsDoesNotCrash) {
  // This style starts the test binary afresh for the child process instead of only forking, so the
  // order in which statics are built there is the one BuildAndExit sets up.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(BuildAndExit(), ::testing::ExitedWithCode(0), "");
}
