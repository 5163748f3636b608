#include "game/collection/heroes/chara_detail.h"

#include <algorithm>

#include "base/numbers.h"
#include "engine/render/camera.h"
#include "engine/services/application.h"
#include "engine/skeleton/skeleton.h"
#include "engine/text/text.h"
#include "engine/ui/layout.h"
#include "framework/tween/do_tween_config.h"
#include "game/collection/heroes/celebrations.h"
#include "game/collection/heroes/chara_browser.h"
#include "game/collection/heroes/chara_level_up.h"
#include "game/collection/panel_kit.h"
#include "game/core/player_data.h"
#include "game/core/run_state.h"
#include "game/core/scene_roots.h"
#include "game/core/screen_fit.h"
#include "game/core/ui_helpers.h"
#include "game/data/game_data.h"
#include "game/runes/rune.h"
#include "game/runes/rune_views.h"
#include "game/shell/tutorial.h"

namespace quennet {
namespace {

constexpr const char* kSkillSlots = "stage/ctn/ctn_skill/skillGroup";
constexpr const char* kLevelTab = "stage/ctn/ctn_lv";
/// Between the last row of a tab and the bar at the foot of the screen.
constexpr float kBarGap = 0.2f;
/// And room for a lesson's label that points at a button of the bar: its lines, and round them its plate.
constexpr float kLessonRim = 0.4f;
/// Between the rune list and the sides of the screen.
constexpr float kListMargin = 0.6f;
constexpr int kMostColumns = 7;
/// Between the skills and the sides of the screen, and the steps by which their rows widen.
constexpr float kSkillsMargin = 0.2f;
constexpr float kSkillRowStep = 0.3f;
/// Round a lesson's box that stands between the hero's name and his ears, and over his ears as they rise in his idle;
/// he shrinks to no less than that share of his size for it, and takes his size again over that time.
constexpr float kBoxRim = 0.1f;
constexpr float kLeastHeroShare = 0.6f;
constexpr float kHeroRoomSeconds = 0.35f;
/// The hero's size on his stage beside the level tab, where the panel opens, and beside the skills.
constexpr float kHeroOnLevelTab = 1.5f, kHeroOnSkillTab = 1.1f;
/// The parts that shrink with a narrow window, from the scale that the template gives them.
constexpr std::array kFittedToWidth = {"ctn_down", "ctn_runeDesc/ctn"};

/// Where a part of the stage is on the level tab and on the skill tab.
struct Placement {
  const char* path;
  Vec2 onLevelTab;
  Vec2 onSkillTab;
};

const Placement kPlacements[] = {
    {"stage", {0, 0}, {0, 2.7f}},
    {"stage/btn_next", {-1.25f, 3.5f}, {-1.25f, -0.25f}},
    {"stage/btn_last", {1.25f, 3.5f}, {1.25f, -0.25f}},
    {"stage/bg/upRoot", {0, 0.2f}, {0, -2.5f}},
    {"stage/bg/curtin", {0, 0.1f}, {0, -2.6f}},
    {"stage/bg/curtin2", {0, 0.1f}, {0, -2.6f}},
    {"stage/name", {0, -0.4f}, {0, -3.1f}},
};

}  // namespace

CharaDetail::CharaDetail(GameMain& game) : Topic(game), browser(std::make_unique<CharaBrowser>(game)) {}

CharaDetail::~CharaDetail() = default;

void CharaDetail::OpenCharaDetailV2(bool open) {
  if (!open) {
    if (!charaDetail_root) return;
    PlaySfx("event:/sfx/stage/charStats/Intf_Exit");
    return PlayCurtain(false, [root = charaDetail_root] { Destroy(root); });
  }

  if (charaDetail_root) DestroyNow(charaDetail_root);
  InitCharaDetailV2();
  PlaySfx("event:/sfx/stage/charStats/Intf_Enter");
  CharaDetail_LoadCharaV2(false);
  CharaDetail_setCtnV2(CharaDetailCtn::等级, false);
  ShowLayers(false);
  PlayCurtain(true, [root = charaDetail_root] {
    SetInteractable(root, true);
    Show(root, "ani", false);
    PlayTutorialOnce("MainCut_Charintf", "MainCut_Charintf");
  });
}

void CharaDetail::InitCharaDetailV2() {
  const Ref<Node> root = charaDetail_root = BuildPanel("CharaDetailV2");
  root->name = "CharaDetail";
  browser->Attach(
      root->Find("stage"), [this] { CharaDetail_LoadCharaV2(false); },
      [this](int index) { OpenCharaDetail_runeDetailV2(true, index, true); });
  // The hall's lesson on levels speaks of a hero who can take Insight: a locked one, turned to meanwhile, gives way to
  // the hero in use.
  game.tutorial->onPointAt.Remove(this);
  game.tutorial->onPointAt.Add(
      [this](Ref<Node> element) {
        if (!charaDetail_root) return;
        MakeRoomUnderName(std::nullopt, true);
        if (const Ref<Node> bar = charaDetail_root->TryFind("ctn_down");
            std::exchange(lessonOverBar, bar && element->IsWithin(*bar)) != lessonOverBar)
          FollowWindow();
        if (element != charaDetail_root->TryFind("ctn_down/btn_lv")) return;
        if (browser->Training()->lv > 0) return;
        browser->charaDetail_nowCharaId = game.run->nowCharaId;
        CharaDetail_LoadCharaV2(false);
      },
      this);
  // The hall's first lesson stands between the hero's name and his ears, as on a tall phone: on a lower window the only
  // room for it was over the runes' levels, which the lesson speaks of, and the hero shrinks on his stage instead,
  // while the box stands. A step that points, or the lesson's end, gives him his size again.
  game.tutorial->onBoxOver.Remove(this);
  game.tutorial->onBoxOver.Add(
      [this](Ref<Node> panel, float height) {
        if (!charaDetail_root) return;
        // Beside the hall, as on a wide window, the box leaves him his size.
        if (panel != charaDetail_root) return MakeRoomUnderName(std::nullopt, false);
        // A window of a new shape has set the runes' columns, which the frame lays out only later: the box takes its
        // place by the rows as they will stand.
        const Ref<Node> tab = charaDetail_root->Find(kLevelTab);
        RebuildLayout(tab);
        // Where the room between the runes and the bar holds it, he keeps his size.
        const Node& screen = *game.roots->uiRoot;
        const float under = tab->Find("runeList")->BoundsIn(screen).min.y -
                            charaDetail_root->Find("ctn_down")->BoundsIn(screen).Max().y;
        MakeRoomUnderName(under >= height + 2 * kBoxRim ? std::nullopt : std::optional(height), false);
      },
      this);
  // Once the lesson has gone, the tabs reach down to the bar again.
  game.tutorial->onClosed.Remove(this);
  game.tutorial->onClosed.Add(
      [this] {
        if (std::exchange(lessonOverBar, false)) FollowWindow();
        if (charaDetail_root) MakeRoomUnderName(std::nullopt, true);
      },
      this);
  Stop(std::exchange(heroRoomTask, nullptr));
  levelUp = std::make_unique<CharaLevelUp>(game, root->Find("ctn_lvUp"), [this] { CharaDetail_LoadCharaV2(true); });

  OnTap(root, "stage/ctn/ctn_lv/btn_lvUp", [this] { levelUp->Open_CharaDetail_LvUp(browser->charaDetail_nowCharaId); });
  OnTap(root, "ctn_down/btn_close", [this] { OpenCharaDetailV2(false); });
  for (const CharaDetailCtn tab : {CharaDetailCtn::等级, CharaDetailCtn::技能}) {
    OnClick(root, tab == CharaDetailCtn::等级 ? "ctn_down/btn_lv" : "ctn_down/btn_star", [this, tab] {
      game.sound->PlayClick();
      CharaDetail_setCtnV2(tab, true);
    });
  }
  OnTap(root, "ctn_runeDesc/btn_close", [this] { OpenCharaDetail_runeDetailV2(false, 0, true); });
  OnTap(root, "ctn_runeDesc/btn_next",
        [this] { OpenCharaDetail_runeDetailV2(true, charaDetail_runeIndex + 1, false); });
  OnTap(root, "ctn_runeDesc/btn_last",
        [this] { OpenCharaDetail_runeDetailV2(true, charaDetail_runeIndex - 1, false); });
  const Ref<Node> list = root->Find(kLevelTab)->Find("runeList");
  designedRuneList = list->sizeDelta;
  designedColumns = list->Get<LayoutGroup>("ctn")->columns;
  for (size_t i = 0; i < kFittedToWidth.size(); ++i) designedScales[i] = root->Find(kFittedToWidth[i])->localScale.x;
  const Ref<Node> row = root->Find(kSkillSlots)->Child(0);
  designedSkillsWidth = root->Find(kSkillSlots)->sizeDelta.x;
  designedSkillRow = row->sizeDelta;
  designedSkillWords = row->Find("tmp_desc")->sizeDelta;
  FitToScreen();
}

void CharaDetail::FollowWindow() {
  if (!charaDetail_root || !charaDetail_root->IsActiveInHierarchy()) return;
  FitToScreen();
  FitRunesAboveBar();
  // The level-up box, open over the hall, shrinks with it.
  if (charaDetail_root->Find("ctn_lvUp")->IsActiveSelf()) levelUp->FitToScreen();
}

void CharaDetail::FitToScreen() {
  const Ref<Node> root = charaDetail_root;
  const float screenScale = game.screenFit->ScreenScale();
  for (const char* path : {"stage/bg/upRoot", "stage/bg/curtin", "stage/bg/curtin2"}) {
    root->Find(path)->SetScale(std::max(screenScale, 1.f));
  }
  for (size_t i = 0; i < kFittedToWidth.size(); ++i)
    root->Find(kFittedToWidth[i])->SetScale(designedScales[i] * game.screenFit->CappedScale());

  FitSkillsAboveBar();
}

// A window with room for two columns of skills at full size sets them side by side; then the list shrinks, if it must,
// until its last row ends above the bar. A list that shrinks leaves width to spare at the sides: its rows take it, so
// that their descriptions need fewer lines and the list less shrinking.
void CharaDetail::FitSkillsAboveBar() {
  const Ref<Node> skills = charaDetail_root->Find(kSkillSlots);
  const Ref<LayoutGroup> layout = skills->Get<LayoutGroup>();
  const float scale = game.screenFit->CappedScale();
  const float room = game.roots->uiRoot->Size().x - 2 * kSkillsMargin;
  const int columns = room / scale >= 2 * designedSkillRow.x + layout->spacing.x ? 2 : 1;
  layout->axis = columns > 1 ? LayoutGroup::Axis::Grid : LayoutGroup::Axis::Vertical;
  layout->columns = columns;
  const float rim = designedSkillsWidth - designedSkillRow.x;
  // On the skill tab the stage, and the skills with it, move up.
  const float skillsTop = kPlacements[0].onSkillTab.y + charaDetail_root->Find("stage/ctn")->anchoredPosition.y +
                          skills->anchoredPosition.y;
  const float height = RoomAboveBar(skillsTop);
  const List<Ref<Node>> rows = skills->Children().Where([](const Ref<Node>& row) { return row->IsActiveSelf(); });
  // Lays the rows out that wide, each as tall as its description needs and as the row beside it, and tells the list's
  // scale.
  const auto layOut = [&](float width) {
    List<float> needs;
    for (const Ref<Node>& row : rows) {
      const Ref<Node> desc = row->Find("tmp_desc");
      desc->SetSize(designedSkillWords + Vec2(width - designedSkillRow.x, 0));
      const float lacking = desc->IsActiveSelf() ? desc->Get<Text>()->PreferredHeight() - designedSkillWords.y : 0;
      desc->SetSize({desc->Size().x, designedSkillWords.y + std::max(lacking, 0.f)});
      needs.Add(designedSkillRow.y + desc->Size().y - designedSkillWords.y);
    }
    for (int i = 0; i < rows.Count(); ++i) {
      const int first = i / columns * columns;
      float tallest = 0;
      for (int j = first; j < std::min(first + columns, rows.Count()); ++j) tallest = std::max(tallest, needs[j]);
      rows[i]->SetSize({width, tallest});
    }
    skills->SetSize({columns > 1 ? 2 * width + layout->spacing.x : width + rim, skills->sizeDelta.y});
    RebuildLayout(skills);
    return std::min({scale, height / skills->sizeDelta.y, room / skills->sizeDelta.x});
  };
  float width = designedSkillRow.x;
  float fitted = layOut(width);
  // Wider rows are drawn smaller for their width, and larger for their fewer lines: the best of some steps.
  for (float wider = width + kSkillRowStep; columns == 1 && fitted < scale && wider <= room / fitted - rim;
       wider += kSkillRowStep) {
    if (const float tried = layOut(wider); tried > fitted) {
      width = wider;
      fitted = tried;
    }
  }
  fitted = layOut(width);
  skills->SetScale(fitted);
}

float CharaDetail::RoomAboveBar(float top) const {
  const Ref<Node> bar = charaDetail_root->Find("ctn_down");
  const float lesson =
      lessonOverBar && game.tutorial->IsTutorialOpen() ? game.tutorial->LabelWordsHeight() + kLessonRim : 0;
  return top + game.roots->uiRoot->Size().y / 2 - bar->sizeDelta.y * bar->localScale.y - kBarGap - lesson;
}

void CharaDetail::MakeRoomUnderName(std::optional<float> boxHeight, bool glide) {
  const Ref<Skeleton> figure = charaDetail_root->Get<Skeleton>("stage/profile/spine");
  const Ref<Node> hero = figure->node;
  Stop(std::exchange(heroRoomTask, nullptr));
  // His own size is the one of the tab shown: a lesson's step that points at the bar may follow a tap on the skills.
  float scale = charaDetail_nowCtn == CharaDetailCtn::等级 ? kHeroOnLevelTab : kHeroOnSkillTab;
  if (boxHeight) {
    // In units of the interface, as the box's height; his reach from his feet to his ears at his own size.
    const Node& screen = *game.roots->uiRoot;
    const Rect drawn = FigureThroughItsLoop(*game.roots->uiCam, *figure);
    const float feet = screen.InverseTransformPoint(hero->Position()).y;
    const float ears = (drawn.Max().y / Screen::Get().Size().y - 0.5f) * screen.Size().y + kBoxRim;
    const float reach = (ears - feet) * scale / hero->localScale.x;
    const float nameFoot = charaDetail_root->Find("stage/name")->BoundsIn(screen).min.y;
    const auto shareFor = [&](float tall) { return (nameFoot - kBoxRim - tall - feet) / reach; };
    // The box as it stands elsewhere, where he need not shrink too far for it; else kept tight, and its words shrink
    // for what he does not give.
    float share = shareFor(*boxHeight);
    if (share < kLeastHeroShare) share = shareFor(std::min(*boxHeight, game.tutorial->TightBoxHeight()));
    if (drawn.size.y > 0 && reach > 0) scale *= std::clamp(share, kLeastHeroShare, 1.f);
  }
  if (!glide || std::abs(hero->localScale.x - scale) < 1e-4f) return hero->SetScale(scale);
  heroRoomTask = DoScale(hero, Vec2(hero->localScale), Vec2(scale), kHeroRoomSeconds, EaseType::Decelerate);
}

// A wide screen gives the runes more columns and so fewer rows. Then the level tab shrinks, if it must, until its last
// row ends above the bar.
void CharaDetail::FitRunesAboveBar() {
  const Ref<Node> tab = charaDetail_root->Find(kLevelTab);
  const Ref<Node> list = tab->Find("runeList");
  const Ref<Node> grid = list->Find("ctn");
  const Ref<LayoutGroup> layout = grid->Get<LayoutGroup>();
  const Vec2 cell = grid->Child(0)->sizeDelta;
  const Vec2 pitch = cell + layout->spacing;
  const float scale = game.screenFit->CappedScale();

  const float room = game.roots->uiRoot->Size().x / scale - 2 * kListMargin - designedRuneList.x;
  const int columns = std::clamp(designedColumns + FloorToInt(room / pitch.x), designedColumns, kMostColumns);
  const int runes = std::max(static_cast<int>(browser->Runes().Count()), 1);
  const int rows = (runes + columns - 1) / columns;
  layout->columns = columns;
  list->sizeDelta = {designedRuneList.x + static_cast<float>(columns - designedColumns) * pitch.x,
                     std::min(designedRuneList.y, layout->padding.y + layout->padding.w +
                                                      static_cast<float>(rows) * pitch.y - layout->spacing.y)};

  const float depth = -list->anchoredPosition.y + list->sizeDelta.y;
  tab->SetScale(std::min(scale, RoomAboveBar(charaDetail_root->Find("stage/ctn")->anchoredPosition.y) / depth));
}

void CharaDetail::ShowLayers(bool shown) {
  for (const char* layer : {"bg", "stage", "ctn_down"}) Show(charaDetail_root, layer, shown);
}

// The curtain closes over whatever is on the screen, and opens on the panel or on the town.
void CharaDetail::PlayCurtain(bool reveal, Action onEnd) {
  const Ref<Node> root = charaDetail_root;
  SetInteractable(root, false);
  const Ref<Skeleton> curtain = Show(root, "ani")->FirstInTree<Skeleton>();
  After(root, curtain->Play("play1")->duration, [=, this] {
    ShowLayers(reveal);
    After(root, curtain->Play("play3")->duration, onEnd);
  });
}

void CharaDetail::CharaDetail_LoadCharaV2(bool withExpAni) {
  browser->ShowChara(withExpAni);
  FitRunesAboveBar();
  const int skills = game.data->chara2SkillList[browser->charaDetail_nowCharaId].Count();
  FillList(charaDetail_root->Find(kSkillSlots), skills, [this](Ref<Node> slot, int index) { ShowSkill(slot, index); });
  FitSkillsAboveBar();
}

void CharaDetail::ShowSkill(Ref<Node> slot, int index) {
  const Rune skill(game.data->chara2SkillList[browser->charaDetail_nowCharaId][index], RuneType::角色技能);
  const int stars = browser->Training()->star;
  const bool ready = index == stars && browser->CanStarUp();

  SetSprite(Show(slot, "icon", index < stars), "", skill.Data().img);
  SetText(slot, "tmp_name", Tr(skill.Data().title));
  SetText(Show(slot, "tmp_desc", !ready), "", KeepLastAsideWhole(skill.Desc()));
  Show(slot, "starUp", ready);
  Show(slot, "mask", !ready && index >= stars);
  slot->Get<Skeleton>("iconBg")->Play(ready ? "play4" : index < stars ? "play1" : "locked", true);
  for (const Ref<Node>& mark : slot->Find("groupStar")->Children())
    mark->Child(0)->SetActive(mark->SiblingIndex() <= index);
  OnClick(slot, "", [=, this] { CharaDetail_clickSkillItem(index, slot); });
}

void CharaDetail::CharaDetail_clickSkillItem(int index, Ref<Node> item) {
  if (index != browser->Training()->star || !browser->CanStarUp()) return;
  browser->StarUp();
  PlaySfx("event:/sfx/stage/charStats/Skill_Unlock");
  SetInteractable(charaDetail_root, false);
  After(item, item->Get<Skeleton>("iconBg")->Play("play2")->duration, [this] {
    CharaDetail_LoadCharaV2(false);
    game.celebrations->OpenStarUp(browser->charaDetail_nowCharaId);
    SetInteractable(charaDetail_root, true);
  });
}

void CharaDetail::CharaDetail_setCtnV2(CharaDetailCtn ctn, bool withAni) {
  if (std::exchange(charaDetail_nowCtn, ctn) == ctn && withAni) return;
  const Ref<Node> root = charaDetail_root;
  const bool isLevel = ctn == CharaDetailCtn::等级;
  Show(root, "stage/ctn/ctn_lv", isLevel);
  Show(root, "stage/ctn/ctn_skill", !isLevel);
  Show(root, "ctn_down/btn_lv/show", isLevel);
  Show(root, "ctn_down/btn_star/show", !isLevel);
  PressBounce(root->Find(isLevel ? "ctn_down/btn_lv/show/icon" : "ctn_down/btn_star/show/icon"));
  // The scene is laid out for the level tab, which is where the panel opens.
  if (!withAni) return;

  for (const Placement& placement : kPlacements) {
    const Ref<Node> part = root->Find(placement.path);
    DoMoveAnchor(part, part->anchoredPosition, isLevel ? placement.onLevelTab : placement.onSkillTab);
  }
  const Ref<Node> figure = root->Find("stage/profile/spine");
  // The tab's own size for him, which no glide made for a lesson's box carries on over.
  Stop(std::exchange(heroRoomTask, nullptr));
  DoScale(figure, figure->localScale, Vec2(isLevel ? kHeroOnLevelTab : kHeroOnSkillTab));
  const Ref<Node> tabs = root->Find("stage/ctn");
  SetInteractable(root, false);
  DoSizeDelta(tabs, tabs->sizeDelta, {0, isLevel ? 9.5f : 10.2f}, kTime, kEaseOut,
              WhileAlive(root, [root] { SetInteractable(root, true); }));
}

void CharaDetail::OpenCharaDetail_runeDetailV2(bool open, int index, bool withAni) {
  const Ref<Node> window = charaDetail_root->Find("ctn_runeDesc");
  PlaySfx(open ? "event:/sfx/Info_on" : "event:/sfx/Info_off");
  if (!open) return FadeOut(window);

  charaDetail_runeIndex = index;
  const List<int> runes = browser->Runes();
  Rune rune(runes[index], RuneType::通用饰品);
  Show(window, "btn_next", runes.HasIndex(index + 1));
  Show(window, "btn_last", index > 0);
  SetSprite(window, "ctn/icon", RarityFrame(rune.Data().rare));
  SetSprite(window, "ctn/icon/img", rune.Data().img);
  SetText(window, "ctn/tmp_title", Tr(rune.Data().title));
  // A rune beyond the hero's level does nothing yet: its words say when it comes, where "Now" read as in play.
  const int unlockLv = rune.Data().unlockLv;
  const bool locked = browser->Training()->lv < unlockLv;
  Show(window, "ctn/info_now/word", !locked);
  SetText(Show(window, "ctn/info_now/locked", locked), "tmp", Tr("chara_runeLocked", unlockLv));
  SetText(window, "ctn/info_now/tmp", KeepLastAsideWhole(rune.Desc()));
  ++rune.level;
  SetText(window, "ctn/info_next/tmp", KeepLastAsideWhole(rune.Desc()));
  SetText(window, "ctn/info_next/lvReq/tmp", Tr("ui_chara_lvReq", browser->Training()->lv + 1));
  if (withAni) FadeInLocked(window);
}

}  // namespace quennet
