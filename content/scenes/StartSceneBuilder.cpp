/*
 * Builds the start menu's object tree in code: the root canvas with its background, zombie, brain
 * count and buttons, then the hidden pop-ups over them. BuildStartScene creates the CanvasStart
 * component first and passes it to the pop-up helpers, so that they can store their windows in its
 * fields and bind buttons to its methods. Sibling order matters throughout, since what is added
 * later is drawn on top. List rows are not built at once: UpgradeRow and SkinRow return prefabs
 * whose functions fill a row when one is made. The gift and connection windows need only a root
 * transform.
 */
#include "content/scenes/StartSceneBuilder.h"

#include <memory>
#include <string>

#include "content/scenes/MenuUi.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioManager.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RecycledListView.h"
#include "game/foundation/DifficultyIndex.h"
#include "game/level/ZombieUI.h"
#include "game/menus/ButtonLevel.h"
#include "game/menus/CanvasStart.h"
#include "game/menus/LevelSelectRewardInforUI.h"
#include "game/menus/MapSelectScript.h"
#include "game/menus/MenuPopUpAnimation.h"
#include "game/menus/MenuZombieFigure.h"
#include "game/menus/PopUpBonusAds.h"
#include "game/menus/PopUpSelectLevel.h"
#include "game/menus/PopUpSkin.h"
#include "game/menus/PopUpStart.h"
#include "game/menus/RatioChecker.h"
#include "game/menus/SelectLevelDifficulty.h"
#include "game/menus/SkinItemScroller.h"
#include "game/menus/SkinScrollManager.h"
#include "game/menus/UpgradeItemScroller.h"
#include "game/menus/UpgradeScrollManager.h"
#include "game/menus/WindowFailConnection.h"
#include "game/menus/WindowInforGift.h"
#include "game/menus/WindowLevelInfor.h"
#include "game/world/SkinRenderer.h"

namespace content {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using namespace menu_ui;

// Serves both as the name to play and as the value compared with the current track, so the two
// uses cannot drift apart.
constexpr const char* kMenuMusic = "Horde Theme";
const Color kPricePlate = Color::FromRGB(16, 18, 16);
const Color kSelectedDifficulty = Color::FromRGB(56, 142, 22);

// A sign ("!") in the corner of a button.
GameObject* Sign(GameObject* button) {
  // The offset puts the sign near the top right corner of a 400 x 150 button, whose half size is
  // 200 x 75; a button of another size would need another offset.
  GameObject* sign = Ui("signBuyable", button->transform(), {70, 70}, {150, 50});
  AddImage(sign, kRed, "sign_buyable");
  Label(sign, "label", "!", 52.0f);
  return sign;
}

// The six wallet labels along the top of a pop-up.
void WalletLabels(PopUpStart* popUp, GameObject* panel) {
  // The three arrays run in parallel: entry i of each gives the field to fill, the object's name
  // and its colour, so a new currency needs an entry in all three and a higher loop limit.
  // Pointers to the Ref fields are kept so that the loop can assign them.
  engine::Ref<engine::Text>* refs[] = {&popUp->txtBrainsCount,    &popUp->txtGeneStartSize,
                                       &popUp->txtGeneSpeed,      &popUp->txtGeneHealth,
                                       &popUp->txtGeneBounceTime, &popUp->txtGeneFireRate};
  const char* names[] = {"txtBrainsCount", "txtGeneStartSize",  "txtGeneSpeed",
                         "txtGeneHealth",  "txtGeneBounceTime", "txtGeneFireRate"};
  const Color colours[] = {kGreen,
                           Color::FromRGB(255, 120, 60),
                           Color::FromRGB(80, 200, 255),
                           Color::FromRGB(255, 80, 120),
                           Color::FromRGB(255, 220, 80),
                           Color::FromRGB(200, 120, 255)};
  for (int i = 0; i < 6; ++i) {
    // Cells stand 150 apart and 140 wide, centred on the panel: the first is at -375, the last at
    // -375 + 750 = 375.
    GameObject* cell = Ui(names[i], panel->transform(), {140, 70}, {-375.0f + 150.0f * i, 600});
    *refs[i] = AddText<engine::Text>(cell, "0", 44.0f, colours[i]);
  }
}

// A hidden window over the dimmed screen, with its panel in the middle.
struct DimmedWindow {
  GameObject* window;
  GameObject* panel;
};
DimmedWindow Dimmed(const char* name, engine::Transform* root, Vector2 panelSize) {
  // The window starts inactive, so nothing of it shows until its owner activates it. The panel has
  // to remain the window's first child: the upgrade and skin pop-ups look it up with GetChild(0).
  GameObject* window = FullScreen(name, root);
  window->SetActive(false);
  AddImage(window, kDim);
  GameObject* panel = Ui("panel", window->transform(), panelSize, {0, 0});
  AddImage(panel, kPanel);
  return {window, panel};
}

// Gives back only the window. Callers that need the panel fetch it as the window's first child,
// which holds because Dimmed creates it before anything else is added.
GameObject* PopUpFrame(const char* name, engine::Transform* root, const char* title) {
  auto [popup, panel] = Dimmed(name, root, {960, 1500});
  AddText(Ui("txtTitle", panel->transform(), {800, 100}, {0, 680}), title, 64.0f);
  return popup;
}

// The view is 1100 high and centred 50 below the middle of the 1500-high panel, so it spans 500 to
// -600. That leaves room for the wallet labels at 600 and the close button at -660.
engine::RecycledListView* ListIn(GameObject* panel) {
  GameObject* view = Ui("list", panel->transform(), {900, 1100}, {0, -50});
  AddImage(view, Color(0, 0, 0, 0.25f));
  auto* list = view->AddComponent<engine::RecycledListView>();
  list->spacing = 12.0f;
  return list;
}

// The function inside the prefab runs later, once for each row made, long after this call has
// returned. It therefore captures the viewport by value as a Ref and must not capture locals by
// reference.
engine::Prefab UpgradeRow(engine::RectTransform* viewport) {
  engine::Ref<engine::RectTransform> view(viewport);
  return engine::Prefab("Row", [view](GameObject& row) {
    auto* rect = engine::RectTransform::Ensure(&row);
    // Anchored to both top corners, the row takes its width from its parent, and sizeDelta.x is
    // added to that: -20 in a parent 900 wide gives 880. The two y anchors are equal, so the 200
    // is the plain height.
    rect->anchorMin = {0.0f, 1.0f};
    rect->anchorMax = {1.0f, 1.0f};
    rect->sizeDelta = {-20.0f, 200.0f};
    auto* item = row.AddComponent<UpgradeItemScroller>();
    item->rectTransform = rect;
    item->rectTransformViewPort = view;
    GameObject* normal = FullScreen("bgNormal", row.transform());
    AddImage(normal, kDarkGreen);
    GameObject* max = FullScreen("bgMax", row.transform());
    AddImage(max, Color::FromRGB(120, 90, 20));
    item->bgNormal = normal;
    item->bgMax = max;
    // As wide as the row allows left of the pips: "Throw damage" stays on one line, inside it.
    item->tmpPowerType =
        AddText(Ui("tmpPowerType", row.transform(), {390, 70}, {-245, 40}), "", 48.0f);
    item->tmpTextLevel =
        AddText(Ui("tmpTextLevel", row.transform(), {390, 60}, {-245, -40}), "", 40.0f);
    // The pips stand at -20, 25, 70, 115 and 160. With their width of 36 they end at 178, clear of
    // the price block, which starts at 320 - 110 = 210. The list keeps them from left to right, so
    // index j is the pip of that place.
    for (int j = 0; j < 5; ++j) {
      GameObject* pip =
          Ui("pip" + std::to_string(j), row.transform(), {36, 36}, {-20.0f + 45.0f * j, 0});
      item->levelSpriteList.push_back(AddImage(pip, kGreen, "power_empty"));
    }
    // The price and the "MAX" block below share one place at the row's right end, so only one of
    // the two should be active at a time.
    GameObject* price = Ui("inforUpgrade", row.transform(), {220, 120}, {320, 0});
    item->inforUpgrade = price;
    // The price's green (payable) and red (not) read on a dark plate, not on the row's green.
    GameObject* cost = Ui("tmpCost", price->transform(), {140, 80}, {30, 0});
    AddImage(cost, kPricePlate);
    item->tmpCost = AddText(cost, "", 48.0f);
    // Same colours in the same order as in WalletLabels, the brain first and then the genes. Keep
    // the two in step, or a price would be shown in another currency's colour.
    const Color icons[] = {kGreen,
                           Color::FromRGB(255, 120, 60),
                           Color::FromRGB(80, 200, 255),
                           Color::FromRGB(255, 80, 120),
                           Color::FromRGB(255, 220, 80),
                           Color::FromRGB(200, 120, 255)};
    // The six icons lie on top of each other at one spot, left of the cost. They are kept in
    // currency order, index 0 being the brain, so that one can be picked by its index.
    for (int k = 0; k < 6; ++k) {
      GameObject* icon =
          Ui("currencyIcon" + std::to_string(k), price->transform(), {60, 60}, {-70, 0});
      AddImage(icon, icons[k], k == 0 ? "icon_brain" : "icon_gene");
      item->currencyIconList.push_back(icon);
    }
    GameObject* maxInfo = Ui("inforMax", row.transform(), {220, 100}, {320, 0});
    AddText(maxInfo, "MAX", 52.0f, kYellow);
    item->inforMax = maxInfo;
    // The whole row is the button. The listener is bound to this row's own item, so a click
    // reaches the item component of the row that was hit.
    row.AddComponent<engine::Button>()->AddListener(item, &UpgradeItemScroller::OnClick_Row,
                                                    "OnClick_Row");
  });
}

// Captures nothing, since a skin row, unlike an upgrade row, is not given its viewport. The width
// is found in the same way: 20 less than the parent's.
engine::Prefab SkinRow() {
  return engine::Prefab("Row", [](GameObject& row) {
    auto* rect = engine::RectTransform::Ensure(&row);
    rect->anchorMin = {0.0f, 1.0f};
    rect->anchorMax = {1.0f, 1.0f};
    rect->sizeDelta = {-20.0f, 180.0f};
    AddImage(&row, kDarkGreen);
    auto* item = row.AddComponent<SkinItemScroller>();
    GameObject* selected = FullScreen("bgSelected", row.transform());
    AddImage(selected, Color(1.0f, 0.85f, 0.1f, 0.35f));
    item->bgSelected = selected;
    item->skinIcon =
        AddImage(Ui("skinIcon", row.transform(), {140, 140}, {-350, 0}), Color::White());
    item->tmpSkinName = AddText(Ui("tmpSkinName", row.transform(), {360, 80}, {-80, 0}), "", 48.0f);
    // Cost, switch and used blocks all sit at the same place and size, one for each state of the
    // skin. They are all created active, so the item has to hide the ones that do not apply.
    GameObject* cost = Ui("inforCost", row.transform(), {240, 100}, {300, 0});
    AddImage(Ui("iconBrain", cost->transform(), {60, 60}, {-80, 0}), kGreen, "icon_brain");
    item->tmpCost = AddText(Ui("tmpCost", cost->transform(), {150, 80}, {30, 0}), "", 48.0f);
    item->inforCost = cost;
    GameObject* sw = Ui("inforSwitch", row.transform(), {240, 100}, {300, 0});
    AddImage(sw, kGrey);
    Label(sw, "label", "Wear", 44.0f);
    item->inforSwitch = sw;
    GameObject* used = Ui("inforUsed", row.transform(), {240, 100}, {300, 0});
    AddText(used, "In use", 44.0f);  // white: yellow is lost on the worn row's highlight
    item->inforUsed = used;
    row.AddComponent<engine::Button>()->AddListener(item, &SkinItemScroller::OnClick_Row,
                                                    "OnClick_Row");
  });
}

void BuildUpgradePopUp(CanvasStart* start, engine::Transform* root) {
  GameObject* popup = PopUpFrame("popUpUpgrade", root, "Upgrades");
  // The panel made by Dimmed. It must be read before other children could be placed ahead of it.
  GameObject* panel = popup->transform()->GetChild(0)->gameObject();
  start->upgradePopUpTransition = MenuPopUpAnimation::AddTo(popup);
  auto* wallet = popup->AddComponent<PopUpStart>();
  WalletLabels(wallet, panel);
  engine::RecycledListView* list = ListIn(panel);
  // The list's own rectangle is handed to the rows as their viewport, so the list has to exist
  // before its template is made.
  list->AddTemplate(UpgradeRow(list->gameObject()->GetComponent<engine::RectTransform>()));
  list->gameObject()->AddComponent<UpgradeScrollManager>()->list = list;
  // Bound to CanvasStart and not to the pop-up's own component, since CanvasStart holds both the
  // window and its transition.
  AddButton(Ui("btnClose", panel->transform(), {360, 110}, {0, -660}), start,
            &CanvasStart::OnClick_CloseUpgradePopUp, "OnClick_CloseUpgradePopUp", "Close", kGrey);
  start->popUpUpgrade = popup;
}

void BuildSkinPopUp(CanvasStart* start, engine::Transform* root) {
  GameObject* popup = PopUpFrame("popUpSkin", root, "Skins");
  GameObject* panel = popup->transform()->GetChild(0)->gameObject();
  start->skinPopUpTransition = MenuPopUpAnimation::AddTo(popup);
  // PopUpSkin is a PopUpStart, which is why WalletLabels can fill its wallet fields too.
  auto* wallet = popup->AddComponent<PopUpSkin>();
  WalletLabels(wallet, panel);
  engine::RecycledListView* list = ListIn(panel);
  list->AddTemplate(SkinRow());
  list->gameObject()->AddComponent<SkinScrollManager>()->list = list;
  AddButton(Ui("btnClose", panel->transform(), {360, 110}, {0, -660}), start,
            &CanvasStart::OnClick_CloseSkinPopUp, "OnClick_CloseSkinPopUp", "Close", kGrey);
  start->popUpSkin = popup;
}

// The reward text is stored twice: in the button's own component and, through `rewardLabel`, in
// the window's field for that difficulty. Both refer to the same text object, so a change made
// through one shows in the other.
SelectLevelDifficulty* DifficultyButton(WindowLevelInfor* window, GameObject* parent,
                                        DifficultyIndex mode, const char* name, const char* caption,
                                        float x, engine::Ref<engine::Text>& rewardLabel) {
  GameObject* go = Ui(name, parent->transform(), {260, 200}, {x, 120});
  auto* d = go->AddComponent<SelectLevelDifficulty>();
  GameObject* bgU = FullScreen("bgUnselected", go->transform());
  AddImage(bgU, Color::FromRGB(200, 230, 190));
  GameObject* bgS = FullScreen("bgSelected", go->transform());
  // Deep enough for the white reward and light enough for the black caption.
  AddImage(bgS, kSelectedDifficulty);
  d->bgUnselected = bgU;
  d->bgSelected = bgS;
  // These two, and imgLock below, are 1 x 1 objects with no image of their own; the visible states
  // are drawn by the bg objects, which fill the whole button.
  d->imgUnselected = Ui("imgUnselected", go->transform(), {1, 1}, {0, 0});
  d->imgSelected = Ui("imgSelected", go->transform(), {1, 1}, {0, 0});
  AddText(Ui("txtDifficulty", go->transform(), {240, 70}, {0, 50}), caption, 44.0f, Color::Black());
  auto* reward = AddText(Ui("baseRewardText", go->transform(), {240, 70}, {0, -40}), "0", 44.0f);
  d->baseRewardText = reward;
  rewardLabel = reward;
  // Added after the caption and the reward so that it is drawn over them; at 0.75 alpha they still
  // show through darkly.
  GameObject* lock = FullScreen("bgLock", go->transform());
  AddImage(lock, Color(0.1f, 0.1f, 0.1f, 0.75f));
  Label(lock, "label", "Locked", 40.0f);
  d->bgLock = lock;
  d->imgLock = Ui("imgLock", go->transform(), {1, 1}, {0, 0});
  auto* button = go->AddComponent<engine::Button>();
  // The difficulty is bound into the listener, so one handler serves the three buttons.
  button->AddListener(window, &WindowLevelInfor::OnSelectDifficulty, mode, "OnSelectDifficulty",
                      caption);
  d->thisButt = button;
  return d;
}

GameObject* BuildLevelWindow(engine::Transform* parent) {
  // The window object itself is dimmed and full screen, while the content goes on its panel. The
  // component and the transition sit on the window, so they cover the dimming as well as the
  // panel.
  auto [go, panel] = Dimmed("levelInforWindow", parent, {900, 1100});
  auto* window = go->AddComponent<WindowLevelInfor>();
  window->transitionAnimation = MenuPopUpAnimation::AddTo(go);
  window->tittleLevel =
      AddText(Ui("tittleLevel", panel->transform(), {700, 100}, {0, 460}), "", 68.0f);
  window->missionDescription =
      AddText(Ui("missionDescription", panel->transform(), {800, 180}, {0, 330}), "", 44.0f);
  // Three buttons 260 wide at -290, 0 and 290 leave gaps of 30 and end at 420, inside the panel's
  // half width of 450.
  window->easyBtn = DifficultyButton(window, panel, DifficultyIndex::Easy, "easyBtn", "Easy", -290,
                                     window->easyBaseRewardTMP);
  window->normalBtn = DifficultyButton(window, panel, DifficultyIndex::Normal, "normalBtn",
                                       "Normal", 0, window->normalBaseRewardTMP);
  window->hardBtn = DifficultyButton(window, panel, DifficultyIndex::Hard, "hardBtn", "Hard", 290,
                                     window->hardBaseRewardTMP);
  GameObject* rewards = Ui("rewardInforUI", panel->transform(), {800, 200}, {0, -130});
  AddImage(rewards, Color(0, 0, 0, 0.3f));
  auto* info = rewards->AddComponent<LevelSelectRewardInforUI>();
  AddText(Ui("txtReward", rewards->transform(), {300, 60}, {-220, 60}), "First clear:", 40.0f);
  AddImage(Ui("iconBrain", rewards->transform(), {70, 70}, {-300, -30}), kGreen, "icon_brain");
  info->brainReward =
      AddText(Ui("brainReward", rewards->transform(), {160, 70}, {-180, -30}), "0", 48.0f);
  // Kept in a field, unlike the brain icon beside it, because the kind of gene differs between
  // rewards while the brain stays the same.
  info->geneType = AddImage(Ui("geneType", rewards->transform(), {70, 70}, {60, -30}),
                            Color::White(), "icon_gene");
  info->geneReward =
      AddText(Ui("geneReward", rewards->transform(), {160, 70}, {180, -30}), "0", 48.0f);
  window->rewardInforUI = info;
  AddButton(Ui("btnPlay", panel->transform(), {440, 140}, {0, -360}), window,
            &WindowLevelInfor::OnClickGoInGameScene, "OnClickGoInGameScene", "PLAY", kGreen, 64.0f);
  AddButton(Ui("btnClose", panel->transform(), {110, 110}, {380, 480}), window,
            &WindowLevelInfor::OnClickCloseWindow, "OnClickCloseWindow", "X", kRed);
  return go;
}

// `index` counts from 0 and decides which levels the page holds. The page starts hidden, and its
// title stays empty here.
GameObject* BuildMap(PopUpSelectLevel* select, engine::Transform* parent, int index) {
  GameObject* go = FullScreen("map" + std::to_string(index), parent);
  go->SetActive(false);
  auto* map = go->AddComponent<MapSelectScript>();
  map->map = index;
  map->tmpMapTitle = AddText(Ui("tmpMapTitle", go->transform(), {800, 100}, {0, 560}), "", 60.0f);
  for (int i = 0; i < MapSelectScript::LEVELS_PER_MAP; ++i) {
    // Two columns zig-zag up the map, like a road through the city.
    const float x = (i % 2 == 0 ? -170.0f : 170.0f);
    const float y = -520.0f + 110.0f * i;
    // Levels are numbered from 0 across all maps, so the first button of map 1 continues where map
    // 0 ended. With i = 3 the button stands at x = 170 and y = -520 + 330 = -190.
    const int level = index * MapSelectScript::LEVELS_PER_MAP + i;
    GameObject* b = Ui("buttonLevel" + std::to_string(i), go->transform(), {220, 100}, {x, y});
    AddImage(b, kDarkGreen);
    auto* button = b->AddComponent<ButtonLevel>();
    // The level number is bound by value, so the click tells PopUpSelectLevel the level without a
    // lookup through the page.
    b->AddComponent<engine::Button>()->AddListener(select, &PopUpSelectLevel::OnClickLevelSelected,
                                                   level, "OnClickLevelSelected");
    // Three full-size layers, one for each state of the level. They are made before the number and
    // the stars so that these are drawn above whichever layer is active.
    GameObject* unplay = FullScreen("unplayLevel", b->transform());
    AddImage(unplay, kGrey);
    GameObject* playing = FullScreen("playingLevel", b->transform());
    AddImage(playing, kYellow);
    GameObject* played = FullScreen("playedLevel", b->transform());
    AddImage(played, kGreen);
    button->unplayLevel = unplay;
    button->playingLevel = playing;
    button->playedLevel = played;
    // Players see levels counted from 1, so level 0 is labelled "1".
    button->levelNumber = AddText(Ui("levelNumber", b->transform(), {100, 80}, {-50, 0}),
                                  std::to_string(level + 1), 48.0f, Color::Black());
    // Pointers to the three separate star fields let one loop fill them. The stars stand at 30, 62
    // and 94; the last ends at 108, just inside the button's half width of 110.
    engine::Ref<engine::Image>* stars[] = {&button->starClaim1, &button->starClaim2,
                                           &button->starClaim3};
    for (int s = 0; s < 3; ++s)
      *stars[s] = AddImage(
          Ui("starClaim" + std::to_string(s + 1), b->transform(), {28, 28}, {30.0f + 32.0f * s, 0}),
          kYellow, "star_empty");
    // Pushed in loop order, so the index in this list is the level's place within its map.
    map->buttonLevelList.push_back(button);
  }
  return go;
}

void BuildLevelPopUp(CanvasStart* start, engine::Transform* root) {
  GameObject* popup = FullScreen("popUpSelectedLevel", root);
  popup->SetActive(false);
  AddImage(popup, Color::FromRGB(20, 40, 24, 250));
  auto* select = popup->AddComponent<PopUpSelectLevel>();
  // Pushed in order, so each page's place in the list equals its `map` number. The limit of 2 sets
  // how many maps the menu offers; nothing else in this function depends on it.
  for (int m = 0; m < 2; ++m) select->mapList.push_back(BuildMap(select, popup->transform(), m));
  GameObject* next = Ui("nextMapBtn", popup->transform(), {200, 110}, {380, -760});
  AddButton(next, select, &PopUpSelectLevel::OnClick_NextMap, "OnClick_NextMap", ">", kGreen,
            64.0f);
  GameObject* prev = Ui("prevMapBtn", popup->transform(), {200, 110}, {-380, -760});
  AddButton(prev, select, &PopUpSelectLevel::OnClick_PrevMap, "OnClick_PrevMap", "<", kGreen,
            64.0f);
  select->nextMapBtn = next;
  select->prevMapBtn = prev;
  // Goes to CanvasStart, which holds this pop-up, while the two arrows beside it go to the
  // pop-up's own component.
  AddButton(Ui("btnClose", popup->transform(), {300, 110}, {0, -760}), start,
            &CanvasStart::OnClick_CloseSelectLevelPopUp, "OnClick_CloseSelectLevelPopUp", "Back",
            kGrey);
  // Built after the maps and the buttons and under the same pop-up, so its dimmed background
  // covers them.
  GameObject* window = BuildLevelWindow(popup->transform());
  select->levelInforWindow = window;
  start->popUpSelectedLevel = popup;
}

// The zombie of the menu, in the skin the player wears: ZombieUI dresses its renderer and the
// figure's parts take that skin's colour.
void BuildZombieModel(GameObject* decoration) {
  GameObject* model = Ui("zombieModel", decoration->transform(), {300, 320}, {0, -80});
  auto* renderer = model->AddComponent<SkinRenderer>();
  // A material of its own, so dressing the menu's zombie changes no other renderer.
  renderer->sharedMaterial = std::make_shared<SkinRenderer::Material>();
  // ZombieUI and the figure share this one renderer: the first has it in its list of things to
  // dress, the second holds it as the skin its parts follow.
  model->AddComponent<ZombieUI>()->materialObjectList = {renderer};
  auto* figure = model->AddComponent<MenuZombieFigure>();
  figure->skin = renderer;
  const Color skin = Color::FromRGB(111, 163, 74);  // until the model is dressed
  // Makes one body part and adds its image to the figure's list, which is what lets the part take
  // the skin's colour. The lambda refers to locals of this function and must not be kept beyond
  // it.
  auto part = [&](const char* name, Vector2 size, Vector2 at, float degrees,
                  const std::string& sprite = "") {
    GameObject* go = Ui(name, model->transform(), size, at);
    go->transform()->SetLocalRotation(engine::Math::Euler(0.0f, 0.0f, degrees));
    engine::Image* image = AddImage(go, skin, sprite);
    figure->parts.emplace_back(image);
    return go;
  };
  part("legLeft", {44, 110}, {-32, -105}, 0.0f);
  part("legRight", {44, 110}, {32, -105}, 0.0f);
  part("body", {120, 140}, {0, 0}, 0.0f);
  // Arms reaching out, the zombie's walk.
  part("armLeft", {130, 36}, {-100, 40}, -15.0f);
  // Mirrors the left arm: opposite offset and opposite angle.
  part("armRight", {130, 36}, {100, 40}, 15.0f);
  GameObject* head = part("head", {104, 104}, {0, 118}, 0.0f, "zombie_head_circle");
  const Color eye = Color::FromRGB(200, 30, 30);
  // Eyes and mouth are added directly and not through `part`, so they stay out of the figure's
  // list and keep their own colours on any skin. As children of the head they move with it.
  AddImage(Ui("eyeLeft", head->transform(), {20, 20}, {-22, 10}), eye, "eye_circle");
  AddImage(Ui("eyeRight", head->transform(), {20, 20}, {22, 10}), eye, "eye_circle");
  AddImage(Ui("mouth", head->transform(), {44, 10}, {0, -24}), Color::FromRGB(40, 20, 20));
}

void BuildBonusAds(CanvasStart* start, engine::Transform* root) {
  auto [popup, panel] = Dimmed("popUpBonusOnAds", root, {820, 620});
  auto* bonus = popup->AddComponent<PopUpBonusAds>();
  bonus->animationBonusAds = MenuPopUpAnimation::AddTo(popup);
  // Gives the offer a way back to the menu that opened it; the pop-up itself handles its buttons.
  bonus->canvasStartRef = start;
  bonus->txtInfor = AddText(Ui("txtInfor", panel->transform(), {760, 200}, {0, 140}),
                            PopUpBonusAds::OFFER_TEXT, 52.0f);
  // Shifted left to leave room for the countdown ring: the button spans -270 to 150, the ring 190
  // to 310.
  GameObject* ads = Ui("btnAds", panel->transform(), {420, 130}, {-60, -120});
  bonus->btnAds = AddButton(ads, bonus, &PopUpBonusAds::OnClickWatchAds, "OnClickWatchAds",
                            "Watch Ads", kGreen);
  GameObject* ring = Ui("imgTimeCountDown", panel->transform(), {120, 120}, {250, -120});
  bonus->imgTimeCountDown = AddCountdownRing(ring);
  AddButton(Ui("btnClose", panel->transform(), {110, 110}, {340, 240}), bonus,
            &PopUpBonusAds::OnClickClosePopUp, "OnClickClosePopUp", "X", kRed);
  start->popUpBonusOnAds = popup;
}

}  // namespace

// Lies outside the unnamed namespace and depends on no CanvasStart: the confirm button is bound to
// the window's own component, and the caller decides where to keep the returned, still hidden
// object.
GameObject* BuildGiftWindow(engine::Transform* root) {
  auto [go, panel] = Dimmed("windowInforGift", root, {760, 600});
  auto* gift = go->AddComponent<WindowInforGift>();
  gift->animator = MenuPopUpAnimation::AddTo(go);
  AddText(Ui("txtTitle", panel->transform(), {700, 100}, {0, 210}), "You got a gift!", 60.0f,
          kYellow);
  AddImage(Ui("iconBrain", panel->transform(), {90, 90}, {-250, 50}), kGreen, "icon_brain");
  gift->tmpBrain = AddText(Ui("tmpBrain", panel->transform(), {180, 90}, {-120, 50}), "0", 56.0f);
  gift->imgGene =
      AddImage(Ui("imgGene", panel->transform(), {90, 90}, {90, 50}), Color::White(), "icon_gene");
  gift->tmpGene = AddText(Ui("tmpGene", panel->transform(), {180, 90}, {220, 50}), "0", 56.0f);
  AddButton(Ui("btnConfirm", panel->transform(), {320, 120}, {0, -180}), gift,
            &WindowInforGift::OnClick_Confirm, "OnClick_Confirm", "OK", kGreen);
  return go;
}

GameObject* BuildFailConnectionWindow(engine::Transform* root) {
  // Made without Dimmed, so there is no full-screen layer behind it and the menu around it stays
  // visible and uncovered.
  GameObject* go = Ui("failConnectionNetworkInfor", root, {820, 300}, {0, 0});
  go->SetActive(false);
  AddImage(go, kPanel);
  auto* text = AddText(Ui("txtFailConnection", go->transform(), {780, 240}, {0, 0}),
                       WindowFailConnection::NO_NETWORK_TEXT, 48.0f);
  auto* window = go->AddComponent<WindowFailConnection>();
  window->txtMessage = text;
  // The whole window is its own close button, so a tap anywhere on it hides the message and no
  // separate button is needed.
  go->AddComponent<engine::Button>()->AddListener(window, &WindowFailConnection::DisableThisObject,
                                                  "DisableThisObject");
  return go;
}

// PlayMusic is called only when another track is current or nothing is playing. Coming back to the
// menu while the theme still plays therefore lets it run on instead of starting it again.
CanvasStart* BuildStartScene() {
  // The menus' theme; it plays on into the levels (the music switch and focus loss mute it).
  if (engine::AudioManager::CurrentMusic() != kMenuMusic || !engine::AudioManager::IsMusicPlaying())
    engine::AudioManager::PlayMusic(kMenuMusic);
  GameObject* root = GameObject::Create("CanvasStart");
  engine::RectTransform::Ensure(root);
  root->AddComponent<engine::Canvas>();
  auto* scaler = root->AddComponent<engine::CanvasScaler>();
  // The checker works on the canvas scaler, so the scaler has to be added first.
  root->AddComponent<RatioChecker>()->scaler = scaler;
  auto* start = root->AddComponent<CanvasStart>();
  engine::Transform* t = root->transform();

  // The first child of the root, so everything added later is drawn over it.
  AddImage(FullScreen("background", t), Color::FromRGB(28, 52, 34));
  GameObject* decoration = Ui("decoration", t, {700, 500}, {0, 380});
  AddImage(decoration, Color::FromRGB(18, 32, 22));  // dark, so every skin's colour stands out
  AddText(Ui("txtTitle", decoration->transform(), {700, 160}, {0, 160}), "HORDE", 130.0f, kGreen);
  BuildZombieModel(decoration);
  start->decorationAnim =
      decoration->AddComponent<engine::Animator>(MenuPopUpAnimation::MakeDecorationController());

  // The one label here made as RichText and not as the default text type, as its field in
  // CanvasStart expects.
  start->txtBrainCounts =
      AddText<engine::RichText>(Ui("txtBrainCounts", t, {560, 90}, {-220, 860}), "", 52.0f);
  // "Music" and "Muted" lie at exactly the same place and both start active. CanvasStart receives
  // both objects so that it can show just the one that fits the music switch.
  GameObject* musicOn = Ui("btnCloseMusic", t, {130, 110}, {450, 860});
  AddButton(musicOn, start, &CanvasStart::OnClick_CloseMusic, "OnClick_CloseMusic", "Music", kGreen,
            36.0f);
  GameObject* musicOff = Ui("btnOpenMusic", t, {130, 110}, {450, 860});
  AddButton(musicOff, start, &CanvasStart::OnClick_OpenMusic, "OnClick_OpenMusic", "Muted", kGrey,
            36.0f);
  start->btnCloseMusic = musicOn;
  start->btnOpenMusic = musicOff;
  AddButton(Ui("btnGift", t, {130, 110}, {450, 720}), start, &CanvasStart::OnClick_Gift,
            "OnClick_Gift", "Gift", kYellow, 36.0f);

  AddButton(Ui("btnPlay", t, {520, 180}, {0, -120}), start, &CanvasStart::OnClick_Play,
            "OnClick_Play", "PLAY", kGreen, 90.0f);
  GameObject* upgrade = Ui("btnUpgrade", t, {400, 150}, {-230, -420});
  AddButton(upgrade, start, &CanvasStart::OnClick_OpenUpgradePopUp, "OnClick_OpenUpgradePopUp",
            "Upgrades", kDarkGreen, 56.0f);
  // The sign is a child of its button, so it moves and hides with it; CanvasStart keeps it to
  // switch it by itself.
  start->upgradeSignBuyable = Sign(upgrade);
  GameObject* skin = Ui("btnSkin", t, {400, 150}, {230, -420});
  AddButton(skin, start, &CanvasStart::OnClick_OpenSkinPopUp, "OnClick_OpenSkinPopUp", "Skins",
            kDarkGreen, 56.0f);
  start->skinSignBuyable = Sign(skin);

  GameObject* dev = Ui("developerButtons", t, {1000, 130}, {0, -820});
  AddButton(Ui("btnCheat", dev->transform(), {300, 110}, {-200, 0}), start,
            &CanvasStart::OnClick_Cheat, "OnClick_Cheat", "Cheat", kGrey, 40.0f);
  AddButton(Ui("btnReset", dev->transform(), {300, 110}, {200, 0}), start,
            &CanvasStart::OnClick_Reset, "OnClick_Reset", "Reset", kRed, 40.0f);
  // Hidden by default, the parent hides both buttons at once. CanvasStart gets the parent, so
  // activating that one object brings back the pair.
  dev->SetActive(false);
  start->developerButtons = dev;

  // Pop-ups last, so they are drawn over the menu.
  BuildUpgradePopUp(start, t);
  BuildSkinPopUp(start, t);
  BuildLevelPopUp(start, t);
  BuildBonusAds(start, t);
  // These two come after the other pop-ups, so they are drawn above any that is open, with the
  // connection message on top of all.
  start->windowInforGift = BuildGiftWindow(t);
  start->failConnectionNetworkInfor = BuildFailConnectionWindow(t);
  return start;
}

}  // namespace content
