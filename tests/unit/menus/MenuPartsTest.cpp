// The level window's difficulty rules, the upgrade rows' pips, the results screen's edge cases,
// the counting texts and the screen-fit helpers.
#include "MenuFixture.h"
#include "engine/camera/Screen.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "game/foundation/AudioKey.h"
#include "game/foundation/StorageKey.h"
#include "game/menus/BannerFixPosition.h"
#include "game/menus/LevelSelectRewardInforUI.h"
#include "game/menus/RatioChecker.h"
#include "game/menus/SelectLevelDifficulty.h"
#include "game/menus/TweenTextExtension.h"
#include "game/menus/UpgradeItemScroller.h"
#include "game/menus/WindowLevelInfor.h"
#include "game/progress/DifficultHandler.h"
#include "game/progress/UpgradeLevelHandler.h"

namespace {
constexpr const char* kWindow = "CanvasStart/popUpSelectedLevel/levelInforWindow/panel/";
std::string W(const std::string& rest) { return kWindow + rest; }
}  // namespace

TEST_F(MenuTest, TheLevelWindowOpensTheDifficultiesTheClaimStateAllows) {
  // The claim state counts the difficulties already won. Normal opens at 1 and Hard at 2, and the
  // window preselects the next one to win. At 3 nothing is left, so it falls back to Easy with the
  // dominated text and grey reward.
  struct Case {
    int16_t state;
    bool normalOpen, hardOpen;
    const char* selected;
    const char* description;
    bool grey;
  };
  const Case cases[] = {
      {0, false, false, "Easy", "Kill 25 humans", false},
      {1, true, false, "Normal", "Kill 40 humans", false},
      {2, true, true, "Hard", "Kill 60 humans", false},
      {3, true, true, "Easy", WindowLevelInfor::DOMINATED_TEXT, true},
  };
  for (const Case& c : cases) {
    // Every row starts from a new boot, so no window or selection carries over from the row
    // before.
    Boot();
    LevelHandler::Instance()->levelArrData[0].claimedState = c.state;
    // -1 is no level index, so the 0 expected below proves that the event was raised.
    int16_t raisedLevel = -1;
    DifficultyIndex raised = DifficultyIndex::Easy;
    // The handler writes into locals of this loop pass, so the token is used to unsubscribe it
    // before they go out of scope.
    const int token = ObserverListener::Instance()->OnLevelDifficultySelected.Subscribe(
        std::function<void(int16_t, DifficultyIndex)>([&](int16_t l, DifficultyIndex d) {
          raisedLevel = l;
          raised = d;
        }));
    ASSERT_TRUE(Tap("OnClick_Play"));
    ASSERT_TRUE(Tap("OnClickLevelSelected(0)"));
    SCOPED_TRACE(c.state);
    EXPECT_TRUE(Pressable("OnSelectDifficulty(Easy)"));
    EXPECT_EQ(Pressable("OnSelectDifficulty(Normal)"), c.normalOpen);
    EXPECT_EQ(Pressable("OnSelectDifficulty(Hard)"), c.hardOpen);
    // The label is compared as std::string because == on two const char pointers compares
    // addresses, not text.
    const std::string sel = std::string(c.selected == std::string("Easy")     ? "easyBtn"
                                        : c.selected == std::string("Normal") ? "normalBtn"
                                                                              : "hardBtn");
    // Shown comes first: if the button is missing, && stops before the lookup chain dereferences
    // null.
    EXPECT_TRUE(
        Shown(sel) &&
        engine::GameObject::Find(sel)->transform()->Find("bgSelected")->gameObject()->activeSelf());
    EXPECT_EQ(engine::UIQuery::FindText(W(sel + "/baseRewardText"))->color, engine::Color::White());
    EXPECT_EQ(Text(W("missionDescription")), c.description);
    EXPECT_EQ(engine::UIQuery::FindText(W("rewardInforUI/brainReward"))->color,
              c.grey ? LevelSelectRewardInforUI::CLAIMED_TEXT : engine::Color::White());
    EXPECT_EQ(raisedLevel, 0);
    // Listeners and the handler must agree on the difficulty that opening the window selected,
    // with no difficulty button tapped yet.
    EXPECT_EQ(raised, DifficultHandler::Instance()->Difficulty);
    ObserverListener::Instance()->OnLevelDifficultySelected.Unsubscribe(token);
  }
  // After Hard was claimed, choosing Hard shows its mission on a grey panel.
  ASSERT_TRUE(Tap("OnSelectDifficulty(Hard)"));
  // These checks use the window left open by the last row, so claim state 3 must stay last: at 0
  // or 1 the tap on Hard would fail, and at 2 Hard would be open but not yet claimed.
  EXPECT_EQ(Text(W("missionDescription")), "Kill 60 humans");
  EXPECT_EQ(Text(W("rewardInforUI/brainReward")), "250");
  EXPECT_EQ(engine::UIQuery::FindText(W("rewardInforUI/brainReward"))->color,
            LevelSelectRewardInforUI::CLAIMED_TEXT);
  EXPECT_EQ(engine::UIQuery::FindText(W("easyBtn/baseRewardText"))->color,
            SelectLevelDifficulty::UNSELECTED_TEXT);
  EXPECT_EQ(DifficultHandler::Instance()->Difficulty, DifficultyIndex::Hard);
}

TEST_F(MenuTest, MapsFollowThePlayingLevelAndItsMarkersAndStars) {
  Boot();
  auto& list = LevelHandler::Instance()->levelArrData;
  // Claims on indexes 0 to 9 make index 10 the playing level and the last reachable one. Level 3
  // gets state 3 and so three filled stars; level 4 gets state 1, so its second star stays empty.
  for (int i = 0; i < 10; ++i) list[i].claimedState = (i == 3 ? 3 : 1);
  // Playing level 10: map 1, with only the previous-map button.
  ASSERT_TRUE(Tap("OnClick_Play"));
  EXPECT_FALSE(Shown("map0"));
  EXPECT_TRUE(Shown("map1"));
  EXPECT_TRUE(Pressable("OnClick_PrevMap"));
  EXPECT_FALSE(Pressable("OnClick_NextMap"));
  EXPECT_TRUE(Pressable("OnClickLevelSelected(10)"));
  EXPECT_FALSE(Pressable("OnClickLevelSelected(11)"));
  ASSERT_TRUE(Tap("OnClick_PrevMap"));
  EXPECT_TRUE(Shown("map0"));
  // Button names use the level index from 0, so buttonLevel3 belongs to list[3], while the star
  // names count from 1.
  const std::string b = "CanvasStart/popUpSelectedLevel/map0/buttonLevel3/";
  for (int s = 1; s <= 3; ++s)
    EXPECT_EQ(engine::UIQuery::FindImage(b + "starClaim" + std::to_string(s))->sprite,
              ResourceHandler::Instance()->GetSOStarLevel().GetSpriteFilled().name);
  EXPECT_EQ(
      engine::UIQuery::FindImage("CanvasStart/popUpSelectedLevel/map0/buttonLevel4/starClaim2")
          ->sprite,
      ResourceHandler::Instance()->GetSOStarLevel().GetSpriteEmpty().name);
  EXPECT_TRUE(engine::UIQuery::FindImage(b + "playedLevel") != nullptr);
  EXPECT_EQ(engine::UIQuery::FindImage(b + "playingLevel"), nullptr);
}

TEST_F(MenuTest, UpgradePipsCountWithinGroupsOfFiveAndFillAtAWaitingMutateLevel) {
  Boot();
  // Level 7 is one full group of five plus 2, so two pips. Level 5 leaves a remainder of 0, but
  // its flag in the next array marks it as waiting to mutate, and it shows all five.
  UpgradeLevelHandler::Instance()->levelUpgradeArr = {7, 5, 25, 0, 0};
  UpgradeLevelHandler::Instance()->levelLockStatusArr = {false, true, false, false, false};
  UpgradeLevelHandler::Instance()->SaveLevelUpgradeInfo();  // the list reads the store
  UpgradeLevelHandler::Instance()->SaveLockStatusInfor();
  // Enough brains to buy row 0's upgrade, while the genes stay at zero so that row 1 cannot be
  // paid for.
  Score().AddBrainsTotal(10000);
  ASSERT_TRUE(Tap("OnClick_OpenUpgradePopUp"));
  Frames(1);
  const std::string rows = "CanvasStart/popUpUpgrade/panel/list/Content/";
  const std::string filled =
      ResourceHandler::Instance()->GetSOPowerUpImg().GetSpritePowerFilled().name;
  // Writes a row's five pips as text, x for filled and a dot for any other sprite, so one
  // comparison covers the whole row.
  auto pips = [&](int row) {
    std::string s;
    for (int j = 0; j < 5; ++j)
      s += engine::UIQuery::FindImage(rows + "Row[" + std::to_string(row) + "]/pip" +
                                      std::to_string(j))
                       ->sprite == filled
               ? 'x'
               : '.';
    return s;
  };
  EXPECT_EQ(pips(0), "xx...");          // level 7
  EXPECT_EQ(pips(1), "xxxxx");          // mutate level 5, waiting for its genes
  EXPECT_TRUE(Shown("currencyIcon2"));  // row 1 is priced in its gene
  // The expected price comes from GetBrainCost itself, so this checks that the row asks for level
  // 7, not what the figure is.
  EXPECT_EQ(Text(rows + "Row[0]/inforUpgrade/tmpCost"),
            std::to_string(UpgradeLevelHandler::GetBrainCost(0, 7)));
  EXPECT_EQ(engine::UIQuery::FindText(rows + "Row[1]/inforUpgrade/tmpCost")->color,
            UpgradeItemScroller::NOT_PAYABLE);       // no genes
  EXPECT_EQ(Text(rows + "Row[2]/inforMax"), "MAX");  // level 25 is the maximum
  EXPECT_EQ(Text(rows + "Row[2]/inforUpgrade/tmpCost"), "<hidden>");

  // Throw damage: both sounds; a row at its maximum pays nothing.
  ASSERT_TRUE(Tap("OnClick_Row[0]"));
  RunFor(0.15);
  EXPECT_EQ(Played(AudioKey::AUDIO_KEY_UPGRADE_SUCCESS), 1);
  EXPECT_EQ(Played(AudioKey::AUDIO_KEY_UPGRAGE_ZOMBIE_COUNT), 1);
  // The purchase raised the level from 7 to 8, and 8 - 5 leaves three pips.
  EXPECT_EQ(pips(0), "xxx..");
  // Read after row 0 was paid for, so an equal figure later means the tap on the full row took
  // nothing. That refusal shows as the fail sound and the bonus pop-up.
  const int before = Brains();
  ASSERT_TRUE(Tap("OnClick_Row[2]"));
  RunFor(0.15);
  EXPECT_EQ(Brains(), before);
  EXPECT_EQ(Played(AudioKey::AUDIO_KEY_UPGRADE_FAIL), 1);
  EXPECT_TRUE(Shown("popUpBonusOnAds"));
}

namespace {
// The results screen after a run with these figures.
void EndRun(int16_t level, int brains, int genes, int16_t collected) {
  DataInGameHandler::Instance()->SetIDLevelToPlay(level);
  ObserverListener::Instance()->OnLevelDifficultySelected.Raise(level, DifficultyIndex::Easy);
  // The run's figures are written after this event, so nothing its listeners reset can wipe them.
  ObserverListener::Instance()->OnResetDataToGoInGame.Raise();
  ScoreHandler& s = *ScoreHandler::Instance();
  s.MissionValueCollector = collected;
  s.brainScoreInGame = brains;
  s.geneScoreInGame = genes;
  // Only starts the change of scene: callers must wait with RunUntilScene before they read the
  // results.
  NavigateScene::Instance()->LoadGameOver();
}
constexpr const char* kEnd = "CanvasEndGame/";
std::string E(const std::string& rest) { return kEnd + rest; }
}  // namespace

// A row subscribed only when the wallet already had other listeners, so a row shown with none
// (the start menu's canvas switched off) kept a stale price colour.
TEST_F(MenuTest, AnUpgradeRowFollowsTheWalletEvenWhenItIsItsFirstListener) {
  Boot();
  // Drops the listeners the booted menu added, which leaves the row below as the first one.
  ObserverListener::Instance()->OnChangeCurrency.Clear();
  engine::GameObject* go = engine::GameObject::Create("row");
  // Kept inactive until tmpCost is assigned, so the row is switched on with its text already in
  // place.
  go->SetActive(false);
  auto* row = go->AddComponent<UpgradeItemScroller>();
  row->tmpCost = engine::GameObject::Create("tmpCost")->AddComponent<engine::Text>();
  go->SetActive(true);
  // The price is 50 above the wallet, so the row starts out unaffordable; the 100 brains added
  // below leave 50 to spare.
  const int price = Brains() + 50;
  row->SetUpToShow(0, "Zombie", 1, price, 25);
  EXPECT_EQ(row->tmpCost->color, UpgradeItemScroller::NOT_PAYABLE);
  Score().AddBrainsTotal(100);
  // Raised by hand, so the test does not depend on AddBrainsTotal to announce the change.
  ObserverListener::Instance()->OnChangeCurrency.Raise(CurrencyIndex::Brain);
  EXPECT_EQ(row->tmpCost->color, UpgradeItemScroller::PAYABLE);
}

TEST_F(MenuTest, DoubleBrainsPaysTheRunAgainOnceAndCountsUpToTheDoubledFigure) {
  Boot();
  // 10 kills of the 25 that level 1 asks for at Easy is a failed run, yet its 40 brains are paid
  // when the results open.
  EndRun(0, 40, 0, 10);
  ASSERT_TRUE(RunUntilScene("End Game Scene"));
  Frames(1);
  EXPECT_EQ(Text(E("imgTittleFail/label")), "FAILED");
  EXPECT_EQ(Brains(), 40);
  ASSERT_TRUE(Tap("OnClick_WatchAds"));
  RunFor(2.4);
  EXPECT_EQ(Brains(), 80);
  RunFor(1.1);
  EXPECT_EQ(Text(E("countsPanel/brainsCountArea/brainsCountsTxt")), "80");
  EXPECT_FALSE(Tap("OnClick_WatchAds"));
  // Longer than an advert, so a second payment would have arrived before the balance is read
  // again.
  RunFor(3.0);
  EXPECT_EQ(Brains(), 80);
  EXPECT_EQ(Stored(StorageKey::KEY_STORE_CURRENCY), "{\"Items\":[80,0,0,0,0,0]}");
}

TEST_F(MenuTest, ARunWithoutGenesHidesTheGeneAreaAndStretchesTheBrainArea) {
  Boot();
  // 3 of 25 kills give the 12 % checked at the end. With no genes collected, the gene area has
  // nothing to show.
  EndRun(0, 12, 0, 3);
  ASSERT_TRUE(RunUntilScene("End Game Scene"));
  Frames(1);
  EXPECT_FALSE(Shown("geneCountArea"));
  auto* area = engine::GameObject::Find("brainsCountArea")->GetComponent<engine::RectTransform>();
  // Anchors are fractions of the parent: x from 0 to 1 is its full width, y from 0.4 to 1 its
  // upper 60 %.
  EXPECT_EQ(area->anchorMin, engine::Vector2(0.0f, 0.4f));
  EXPECT_EQ(area->anchorMax, engine::Vector2(1.0f, 1.0f));
  EXPECT_EQ(Text(E("statsPanel/missionProgressTMP")), "12 %");
}

TEST_F(MenuTest, AReplayWithGenesPutsThemIntoADrawnKindAndShowsThatKind) {
  Boot();
  LevelHandler::Instance()->levelArrData[0].claimedState = 1;  // Easy cleared before
  // 25 kills meet the mission, but Easy was already claimed, so the victory brings no once-time
  // reward.
  EndRun(0, 30, 3, 25);
  ASSERT_TRUE(RunUntilScene("End Game Scene"));
  Frames(1);
  EXPECT_TRUE(Shown("nonReward"));
  EXPECT_FALSE(Shown("onceTimeReward"));
  EXPECT_EQ(Text(E("countsPanel/geneCountArea/geneCountsTxt")), "3");
  // 0 means that no gene slot holds the 3 genes. The loop also looks at slot 5, so a draw outside
  // the allowed 1 to 4 is found and then fails the upper bound.
  int kind = 0;
  for (int k = 1; k <= 5; ++k)
    if (Score().GetAnCurrency(static_cast<CurrencyIndex>(k)) == 3) kind = k;
  ASSERT_GE(kind, 1);
  EXPECT_LE(kind, 4);
  // Gene slots start at 1 because slot 0 holds the brains, while the icon list starts at 0: slot 1
  // uses icon 0.
  EXPECT_EQ(engine::UIQuery::FindImage(E("countsPanel/geneCountArea/geneTypeImg"))->sprite,
            ResourceHandler::Instance()->GetSOIconGeneList().GetGeneIcon(kind - 1)->name);
  EXPECT_EQ(Text(E("imgTittleWin/label")), "VICTORY!");
}

TEST_F(MenuTest, NextOnTheLastLevelOpensTheMapAndKeepsTheLevel) {
  Boot();
  // Index 19 is the last level, so there is no next one to move on to.
  EndRun(19, 0, 0, 0);
  ASSERT_TRUE(RunUntilScene("End Game Scene"));
  Frames(1);
  ASSERT_TRUE(Tap("OnClick_NextLevel"));
  (void)Tap("OnClick_GoMenu");  // a second leave while the first is on its way is ignored
  ASSERT_TRUE(RunUntilScene("Start Scene"));
  // The level window opens a physics step after the menu, so checking at once could miss one that
  // should not appear.
  Frames(3);
  EXPECT_EQ(NavigateScene::Instance()->StartLoadOption, SpecialLoadStartScene::LoadWithMap);
  EXPECT_EQ(DataInGameHandler::Instance()->IdLevelToPlay, 19);
  EXPECT_TRUE(Shown("popUpSelectedLevel"));
  EXPECT_FALSE(Shown("levelInforWindow"));
}

TEST(TweenTextExtensionTest, CountsEndOnTheFinalFigureWithTheirFormat) {
  // A plain TEST has no fixture to clean up, so the runtime is reset here and again at the end.
  engine::Runtime::Get().Reset();
  auto* go = engine::GameObject::Create("t");
  auto* rich = go->AddComponent<engine::RichText>();
  auto* plain = go->AddComponent<engine::Text>();
  // Halfway through, only the bounds are checked, which leaves the easing of the count free to
  // change.
  TweenTextExtension::DOTextInt(rich, 0, 120, 1.0f, std::string());
  engine::Runtime::Get().RunFor(0.5);
  const int mid = std::stoi(rich->text);
  EXPECT_GT(mid, 0);
  EXPECT_LT(mid, 120);
  engine::Runtime::Get().RunFor(0.6);
  EXPECT_EQ(rich->text, "120");
  TweenTextExtension::DOTextFloat(rich, 0.0f, 2.5f, 0.5f, " %");
  engine::Runtime::Get().RunFor(0.6);
  EXPECT_EQ(rich->text, "2.5 %");
  // 5000000000 is above the 32-bit limit of 2147483647, so a figure narrowed to int on the way
  // would show up here.
  TweenTextExtension::DOTextLong(plain, 0, 5000000000LL, 0.0f);
  EXPECT_EQ(plain->text, "5000000000");  // no time: at once
  // Counts downwards, and the formatter must be applied to the final value too.
  TweenTextExtension::DOTextInt(plain, 7, 3, 0.2f, [](int v) { return "#" + std::to_string(v); });
  engine::Runtime::Get().RunFor(0.3);
  EXPECT_EQ(plain->text, "#3");
  engine::Runtime::Get().Reset();
}

TEST(ScreenFitTest, AspectRuleAndBannerOffset) {
  struct Aspect {
    int w, h;
    float weight;
  };
  // Width over height decides the weight: 1080x2340 is about 0.46 and gives 0, while 0.5625, 0.75
  // and 1.78 give 1, and so does 1000x2400 at about 0.417. Weight 0 thus belongs to a band, not to
  // every narrow screen.
  for (const Aspect a :
       {Aspect{1080, 1920, 1.0f}, Aspect{1080, 2340, 0.0f}, Aspect{1536, 2048, 1.0f},
        Aspect{1000, 2400, 1.0f}, Aspect{1920, 1080, 1.0f}})
    EXPECT_EQ(RatioChecker::WeightFor(static_cast<float>(a.w) / a.h), a.weight)
        << a.w << "x" << a.h;
  // Just above the 0.417 that gave 1, this pins the band's lower edge closely.
  EXPECT_EQ(RatioChecker::WeightFor(0.42f), 0.0f);
  EXPECT_EQ(BannerFixPosition::OffsetFor(1920), 90.0f);
  // 720 and 721 pin the step: a height of exactly 720 still gets the smaller offset.
  EXPECT_EQ(BannerFixPosition::OffsetFor(721), 90.0f);
  EXPECT_EQ(BannerFixPosition::OffsetFor(720), 50.0f);
}

TEST_F(MenuTest, TheBannerMovesTheElementDownOnlyWithANetwork) {
  for (bool net : {false, true}) {
    // Each pass needs an empty runtime, otherwise the first pass's panel and its mover would still
    // be there in the second.
    engine::Runtime::Get().Reset();
    Net(net);
    engine::Screen::width = 1080;
    engine::Screen::height = 1920;
    auto* target = engine::GameObject::Create("panel");
    target->transform()->SetLocalPosition({5.0f, 100.0f, 2.0f});
    auto* fix = engine::GameObject::Create("fix")->AddComponent<BannerFixPosition>();
    // Assigned before the first frame runs, so the component has its target when it starts to
    // work.
    fix->fixTarget = target->transform();
    Frames(1);
    // A height of 1920 gives an offset of 90, so y goes from 100 to 10 with a network; x and z
    // must stay as they were.
    EXPECT_EQ(target->transform()->localPosition(),
              engine::Vector3(5.0f, net ? 10.0f : 100.0f, 2.0f));
  }
}

TEST_F(MenuTest, TheResultsOffersGoOnceEachAndTheDoubleOfferRunsOut) {
  Boot();
  EndRun(0, 20, 0, 5);
  ASSERT_TRUE(RunUntilScene("End Game Scene"));
  Frames(1);
  Net(false);
  // The tap itself succeeds without a network, but it brings up the notice instead of a reward,
  // and the offer is still there to be tapped again below.
  ASSERT_TRUE(Tap("OnClick_Gift"));
  EXPECT_TRUE(Shown("failConnectionNetworkInfor"));
  EXPECT_EQ(Brains(), 20);
  Net(true);
  RunFor(2.1);  // the notice closes itself
  EXPECT_FALSE(Shown("failConnectionNetworkInfor"));

  ASSERT_TRUE(Tap("OnClick_Gift"));
  RunFor(2.5);
  EXPECT_TRUE(Shown("windowInforGift"));
  // The gift's size is read from its window, so the test holds for any amount as long as the
  // wallet gains what the window shows on top of the run's 20.
  EXPECT_EQ(Brains(), 20 + std::stoi(Text(E("windowInforGift/panel/tmpBrain"))));
  EXPECT_FALSE(Tap("OnClick_Gift"));  // taken
  ASSERT_TRUE(Tap("OnClick_Confirm"));
  RunFor(0.3);
  EXPECT_FALSE(Shown("windowInforGift"));

  // The double-brains offer is withdrawn when its countdown has run out.
  EXPECT_TRUE(Pressable("OnClick_WatchAds"));
  // About 4.9 s have been run on this screen and the offer was still open; 8 s more take it to
  // about 12.9 s, past the end of the countdown.
  RunFor(8.0);
  EXPECT_FALSE(Pressable("OnClick_WatchAds"));
  EXPECT_EQ(Text(E("nonReward/watchAdsInfor")), "<hidden>");
}
