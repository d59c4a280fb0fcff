/*
 * Checks that joystick input is clamped to the unit disc and reported once per change, and that a
 * recycled list keeps views just for the rows overlapping its viewport. The joystick test drives
 * one component through UIQuery, pointer calls and SetValue while a Steering listener records what
 * was raised. The list tests share a fixture whose provider fills rows and counts its calls, so
 * rows shown, views built and rows filled can be compared. Expected numbers build on the state
 * left by earlier lines, so the order of steps within a test matters.
 */
#include <cmath>

#include "engine/core/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RecycledListView.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIQuery.h"
#include "tests/unit/ui/UITestFixture.h"

using namespace engine;

namespace {

class Steering : public Behaviour {
 public:
  std::vector<Vector2> seen;
  void OnListen_VectorTargetTouch(Vector2 v) { seen.push_back(v); }
};

// Vectors inside the disc pass unchanged and longer ones are scaled to length 1 with their
// direction kept: (-3, 4) has length 5 and becomes (-0.6, 0.8). A NaN or infinite component gives
// the centre, so no such number reaches a listener.
TEST(JoystickClampTest, DeflectionStaysInsideTheUnitDisc) {
  struct Case {
    Vector2 in, out;
  } cases[] = {
      {{0, 0}, {0, 0}},
      {{0.3f, -0.4f}, {0.3f, -0.4f}},
      {{2, 0}, {1, 0}},
      {{0, -5}, {0, -1}},
      {{1, 1}, {0.70710677f, 0.70710677f}},
      {{-3, 4}, {-0.6f, 0.8f}},
      {{NAN, 0.5f}, {0, 0}},
      {{INFINITY, 0}, {0, 0}},
  };
  for (const Case& c : cases) {
    Vector2 v = Joystick::Clamp(c.in);
    EXPECT_NEAR(v.x, c.out.x, 1e-6f) << c.in.x << "," << c.in.y;
    EXPECT_NEAR(v.y, c.out.y, 1e-6f) << c.in.x << "," << c.in.y;
    // Rounding can leave a scaled vector a hair longer than 1, hence the tolerance.
    EXPECT_LE(std::sqrt(v.x * v.x + v.y * v.y), 1.0f + 1e-6f);
  }
}

TEST_F(UITest, JoystickReportsEachChangeToItsListeners) {
  GameObject* hud = Child(nullptr, "CanvasLevel");
  auto* steering = hud->AddComponent<Steering>();
  auto* stick = Add<Joystick>(hud, "joystick");
  stick->handle = RectTransform::Ensure(Child(stick->gameObject(), "knob"));
  stick->onValueChanged.Subscribe(steering, &Steering::OnListen_VectorTargetTouch);

  EXPECT_TRUE(UIQuery::SetJoystick(3, 4));
  EXPECT_TRUE(UIQuery::SetJoystick(3, 4));  // unchanged: not raised again
  EXPECT_TRUE(UIQuery::SetJoystick(0, 0));
  ASSERT_EQ(steering->seen.size(), 2u);
  EXPECT_NEAR(steering->seen[0].x, 0.6f, 1e-6f);
  EXPECT_NEAR(steering->seen[0].y, 0.8f, 1e-6f);
  EXPECT_EQ(steering->seen[1], Vector2(0, 0));

  // Pointer input: the press point is the centre, a drag of two radii is a full deflection.
  stick->radius = 100;
  stick->PointerDown({500, 500});
  stick->PointerDrag({700, 500});
  EXPECT_EQ(stick->value(), Vector2(1, 0));
  // The knob sits at the deflection times the radius: (1, 0) * 100.
  EXPECT_EQ(stick->handle->anchoredPosition(), Vector2(100, 0));
  // Drags are measured from the press point, not from the drag before: 50 below it over a radius
  // of 100 gives -0.5.
  stick->PointerDrag({500, 450});
  EXPECT_EQ(stick->value(), Vector2(0, -0.5f));
  stick->PointerUp();
  EXPECT_EQ(stick->value(), Vector2(0, 0));
  // The two reports from before, the two drags and the release. The press itself lands on the
  // centre and changes nothing, so it adds none.
  EXPECT_EQ(steering->seen.size(), 5u);

  // Switched off: forgets its value, takes no input, and the driver finds no joystick.
  stick->SetValue({1, 0});
  stick->gameObject()->SetActive(false);
  EXPECT_EQ(stick->value(), Vector2(0, 0));
  EXPECT_FALSE(UIQuery::SetJoystick(0, 1));
  stick->SetValue({0, 1});
  EXPECT_EQ(stick->value(), Vector2(0, 0));
  size_t before = steering->seen.size();
  stick->onValueChanged.Unsubscribe(steering, &Steering::OnListen_VectorTargetTouch);
  // The stick is switched on again so that the next SetValue would be a real change; silence then
  // comes from the unsubscribing, not from an inactive stick.
  stick->gameObject()->SetActive(true);
  stick->SetValue({0, 1});
  EXPECT_EQ(steering->seen.size(), before);
}

// A row that counts how often it is enabled and how it was last filled.
class RowView : public Behaviour {
 public:
  // Shared by all row views, so the fixture's SetUp has to set it back to zero.
  static inline int made = 0;
  int enables = 0;
  int index = -1;
  Text* label = nullptr;
  // Awake runs once in a view's life and so counts views built; OnEnable runs again when a
  // recycled view comes back.
  void Awake() override { ++made; }
  void OnEnable() override { ++enables; }
};

// Builds a 500 unit high list with 100 unit rows, so five rows fill it exactly. Tests call Init
// themselves, or Initialize with a provider of their own, after SetUp has added the template.
class ListTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    RowView::made = 0;
    GameObject* canvas = Child(nullptr, "Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* listGo = Child(canvas, "list");
    auto* rt = listGo->AddComponent<RectTransform>();
    rt->sizeDelta = {600, 500};
    list = listGo->AddComponent<RecycledListView>();
    list->AddTemplate(Prefab("Row", [this](GameObject& row) {
      auto* r = RectTransform::Ensure(&row);
      r->sizeDelta = {600, 100};
      auto* view = row.AddComponent<RowView>();
      view->label = Add<Text>(&row, "tmpCost");
      auto* btn = Add<Button>(&row, "button");
      // One view serves many rows, so the handler keeps the view and reads its index at the moment
      // of the tap. A number captured here would be fixed before the provider has assigned a row.
      btn->AddListener("OnClick_Row", [this, view] { tapped.push_back(view->index); });
    }));
  }
  GameObject* Provide(RecycledListView& l, int index) {
    ++provided;
    // The view may have served another row before, so the index and the label have to be written
    // each time.
    GameObject* row = l.NewListViewItem("Row");
    auto* view = row->GetComponent<RowView>();
    view->index = index;
    // The text tells both the row and the round of filling: row 1 reads "cost 10" in generation 0
    // and "cost 11" in generation 1.
    view->label->text = "cost " + std::to_string(index * 10 + generation);
    return row;
  }
  void Init(int count) {
    list->Initialize(count, [this](RecycledListView& l, int i) { return Provide(l, i); });
  }
  RecycledListView* list = nullptr;
  int provided = 0;
  int generation = 0;
  std::vector<int> tapped;
};

TEST_F(ListTest, ShowsTheWindowOfRowsInSightAndRecyclesTheRest) {
  // Row 5 would start at 500, exactly on the lower edge of the viewport, and does not count as in
  // sight.
  Init(20);
  EXPECT_EQ(list->ShownIndices(), (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(RowView::made, 5);
  EXPECT_EQ(UIQuery::ReadText("Canvas/list/Content/Row[3]/tmpCost"), "cost 30");
  // Rows stack down from the top of the content.
  EXPECT_EQ(RectTransform::Ensure(list->ShownRow(3))->anchoredPosition().y, -300.0f);

  // The viewport now covers 250 to 750, cutting rows 2 and 7, so six rows show and one view more
  // than before is needed.
  list->SetScrollOffset(250);  // rows 2 to 7 overlap the viewport now
  EXPECT_EQ(list->ShownIndices(), (std::vector<int>{2, 3, 4, 5, 6, 7}));
  EXPECT_LE(RowView::made, 6);  // row views of 0 and 1 were handed out again
  EXPECT_EQ(UIQuery::ReadText("Canvas/list/Content/Row[7]/tmpCost"), "cost 70");
  EXPECT_FALSE(UIQuery::ReadText("Canvas/list/Content/Row[0]/tmpCost"));

  list->SetScrollOffset(1e9f);  // clamped to the end
  EXPECT_FLOAT_EQ(list->scrollOffset(), 20 * 100 - 500);
  EXPECT_EQ(list->ShownIndices(), (std::vector<int>{15, 16, 17, 18, 19}));
  list->Scroll(-1e9f);
  EXPECT_EQ(list->scrollOffset(), 0.0f);
  // Neither jump shares a row with the window before it, so a list that did not reuse views would
  // have built far more than seven.
  EXPECT_LE(RowView::made, 7);
  for (GameObject* row : {list->ShownRow(0), list->ShownRow(4)})
    EXPECT_TRUE(row->activeInHierarchy());
}

TEST_F(ListTest, RefreshAsksAgainForEveryShownRow) {
  Init(3);  // fewer rows than fit
  EXPECT_EQ(list->ShownIndices(), (std::vector<int>{0, 1, 2}));
  int before = provided;
  // Changing the data alone does not touch the labels; they are written again when the refresh
  // calls the provider.
  generation = 1;
  list->RefreshAllShownItem();
  EXPECT_EQ(provided - before, 3);
  EXPECT_EQ(UIQuery::ReadText("Canvas/list/Content/Row[1]/tmpCost"), "cost 11");
  EXPECT_EQ(RowView::made, 3);  // the same views, filled again
  // A row view comes back through OnEnable each time it is handed out.
  EXPECT_EQ(list->ShownRow(0)->GetComponent<RowView>()->enables, 2);

  list->SetItemCount(1);
  EXPECT_EQ(list->ShownIndices(), (std::vector<int>{0}));
  // Row labels are the only texts in this world, so an empty text list also shows that the views
  // put away are no longer shown.
  list->SetItemCount(0);
  EXPECT_TRUE(list->ShownIndices().empty());
  EXPECT_TRUE(UIQuery::Texts().empty());
}

TEST_F(ListTest, RowButtonsCarryTheirIndexAndTapScrollsARowIntoView) {
  Init(20);
  EXPECT_TRUE(UIQuery::Tap("OnClick_Row[2]"));
  EXPECT_TRUE(UIQuery::Tap("OnClick_Row[12]"));  // out of sight: scrolled to first
  EXPECT_EQ(tapped, (std::vector<int>{2, 12}));
  EXPECT_NE(list->ShownRow(12), nullptr);
  float scroll = list->scrollOffset();
  EXPECT_FALSE(UIQuery::Tap("OnClick_Row[20]"));  // no such row
  EXPECT_FALSE(UIQuery::Tap("OnClick_Row[x]"));
  EXPECT_EQ(list->scrollOffset(), scroll);
  Json buttons = UIQuery::ButtonsJson();
  EXPECT_TRUE(buttons.contains("OnClick_Row[12]"));
  // Rows 2 and 12 lie 1000 units apart and cannot share a 500 unit viewport.
  EXPECT_FALSE(buttons.contains("OnClick_Row[2]"));
}

TEST_F(ListTest, ProviderMistakesLeaveEmptySlots) {
  EXPECT_EQ(list->NewListViewItem("Rwo"), nullptr);  // unknown template: logged, nothing made
  list->Initialize(4, [this](RecycledListView& l, int i) -> GameObject* {
    // A null row leaves a gap at its index, and the rows after it are still asked for.
    if (i == 1) return nullptr;
    return Provide(l, i);
  });
  EXPECT_EQ(list->ShownIndices(), (std::vector<int>{0, 2, 3}));
  // A provider that refreshes the list from inside itself does not loop forever.
  int calls = 0;
  list->Initialize(2, [&](RecycledListView& l, int i) {
    ++calls;
    l.RefreshAllShownItem();
    return Provide(l, i);
  });
  EXPECT_EQ(list->ShownIndices(), (std::vector<int>{0, 1}));
  // Four leaves room for each of the two rows to be asked for twice.
  EXPECT_LE(calls, 4);
}

}  // namespace
