#include "game/collection/heroes/chara_level_up.h"

#include <cctype>

#include "base/text.h"
#include "engine/input/pointer.h"
#include "engine/services/time.h"
#include "engine/ui/controls.h"
#include "game/collection/heroes/celebrations.h"
#include "game/collection/panel_kit.h"
#include "game/core/player_data.h"
#include "game/core/screen_fit.h"
#include "game/core/tuning.h"
#include "game/core/ui_helpers.h"
#include "game/data/local_string.h"
#include "game/shell/shared_popups.h"
#include "game/shell/tasks/task_mgr.h"
#include "game/shell/tutorial.h"

namespace quennet {
namespace {

/// A level in running words, its word kept with its number where a line breaks, so that "Stufe" or "等级" never ends
/// one line with its number at the start of the next.
std::string LevelKeptWhole(int level) {
  const std::string text = Replace(LevelText(level), " ", "\u00A0");
  std::string kept;
  for (size_t at = 0; at < text.size(); ++at) {
    const bool digit = std::isdigit(static_cast<unsigned char>(text[at])) != 0;
    if (at > 0) {
      const bool before = std::isdigit(static_cast<unsigned char>(text[at - 1])) != 0;
      // Between the word's last letter and the number, or the number and a word after it, where no space stands.
      const bool space = text[at - 1] == '\xA0' || text[at] == '\xC2';
      if (digit != before && !space) kept += "\u2060";
    }
    kept += text[at];
  }
  return kept;
}

/// A flask held down keeps being added, first slowly and then faster: sip by sip, a level of a few hundred insight
/// took dozens of taps.
class HeldRepeat : public Component, public PressHandler {
 public:
  static constexpr double kFirstAfter = 0.45;
  static constexpr double kEvery = 0.12;
  static constexpr double kFasterAfter = 1.5;
  static constexpr double kFasterEvery = 0.05;

  void OnPointerDown(const PointerEvent&) override {
    heldSince = nextAt = Time::Get().unscaledTime;
    nextAt += kFirstAfter;
    held = true;
    repeated = false;
  }
  void OnPointerUp(const PointerEvent&) override { held = false; }
  void OnDisable() override { held = false; }
  void OnUpdate() override {
    const double now = Time::Get().unscaledTime;
    const Ref<Button> button = node->Get<Button>();
    if (!held || !button || !button->IsInteractable()) return;
    while (held && now >= nextAt) {
      repeated = true;
      nextAt += now - heldSince < kFasterAfter ? kEvery : kFasterEvery;
      onRepeat.Invoke();
    }
  }
  /// Whether the press that ends now added by being held: its release then adds no more.
  bool Repeated() const { return repeated; }

  Event<> onRepeat;

 private:
  bool held = false;
  bool repeated = false;
  double heldSince = 0;
  double nextAt = 0;
};

constexpr int kSlots = kExpItems.size();
constexpr const char* kCurrentBar = "ctn/progress/val_ori";
constexpr const char* kPreviewBar = "ctn/progress/val_add";

}  // namespace

CharaLevelUp::CharaLevelUp(GameMain& game, Ref<Node> root, Action onConfirm)
    : Topic(game), root(root), onConfirm(std::move(onConfirm)) {
  for (int i = 0; i < kSlots; ++i) {
    const Ref<HeldRepeat> repeat = Slot(i)->GetOrAdd<HeldRepeat>();
    const auto add = [this, i] {
      if (preview.lv < CharaLvMax) ChangeCount(i, 1);
    };
    repeat->onRepeat.Add(add);
    OnClick(Slot(i), "", [repeat, add] {
      if (!repeat->Repeated()) add();
    });
    OnClick(Slot(i), "btn_minus", [this, i] {
      PressBounce(Slot(i)->Find("btn_minus"));
      ChangeCount(i, -1);
    });
  }
  WireChooser();
  OnClick(root, "ctn/btn_confirm", [this] { OnClick_CharaDetail_LvUp_Confirm(); });
  // The dim background closes the box, and so does a button that shows it can be closed.
  for (const char* closer : {"bgMask", "ctn/btn_close"}) {
    OnClick(root, closer, [&game, root] {
      game.sound->PlayClick();
      FadeOut(root);
    });
  }
  designedLevelX = root->Find("ctn/lv/tmp_lv")->anchoredPosition.x;
  const Ref<Node> box = root->Find("ctn");
  designedHeight = box->Size().y;
  designedY = box->anchoredPosition.y;
  chooserY = box->Find("ctn_choose")->anchoredPosition.y;
  buttonsY = box->Find("btn_chose")->anchoredPosition.y;
  pickX = box->Find("btn_chose")->anchoredPosition.x;
  for (const char* part : {"lv", "progress", "gain", "tmp_counts", "ItemGroup"})
    upper.Add({box->Find(part), box->Find(part)->anchoredPosition.y});
  root->SetActive(false);
}

void CharaLevelUp::WireChooser() {
  const Ref<Node> chooser = root->Find("ctn/ctn_choose");
  OnTap(root, "ctn/btn_chose", [this, chooser] {
    chooser->SetActive(!chooser->IsActiveSelf());
    Lay();
  });
  OnTap(chooser, "btn_minus", [this] { OnClick_CharaDetail_LvUp_LvAdd(false, false); });
  for (const bool isMax : {false, true}) {
    const Ref<Node> button = chooser->Find(isMax ? "btn_max" : "btn_add");
    OnClick(button, "", [=, this] {
      PlaySfx("event:/sfx/stage/charStats/skillLvl_add");
      PressBounce(button);
      OnClick_CharaDetail_LvUp_LvAdd(true, isMax);
    });
  }
}

Ref<Node> CharaLevelUp::Slot(int index) const { return root->Find(Format("ctn/ItemGroup/item{0}", index + 1)); }

ExpItemCounts CharaLevelUp::Owned() const {
  ExpItemCounts owned{};
  for (int i = 0; i < kSlots; ++i) owned[i] = game.playerData->GetItemNum(kExpItems[i].id);
  return owned;
}

void CharaLevelUp::Open_CharaDetail_LvUp(int id) {
  // The hall's lesson points at what lies under the box; it has been followed.
  if (game.tutorial->IsTutorialOpen()) game.tutorial->OpenTutorialHighlight(false);
  charaId = id;
  const auto training = game.playerData->GetTrainCharaInfo(charaId);
  preview = current = {training->lv, training->nowExp, GetCharaLvUpExp(training->lv)};
  chosen = {};
  ShowNumbers();

  root->SetActive(true);
  SetInteractable(root, true);
  DoCanvasAlpha(root->Get<CanvasGroup>(), 0, 1, kTime, EaseType::Linear);
  Show(root, "ctn/ctn_choose", false);
  Lay();
  Show(root, kCurrentBar)->Get<Image>()->fillAmount = root->Get<Image>(kPreviewBar)->fillAmount = 0;
  for (int i = 0; i < kSlots; ++i) Slot(i)->Get<CanvasGroup>()->alpha = 0;

  const Vec2 scale(game.screenFit->CappedScale());
  DoScale(root->Find("ctn"), scale * 1.2f, scale, kTime, kEaseInOut, WhileAlive(root, [this] {
            DoFillAmount(root->Get<Image>(kCurrentBar), 0, current.Rate());
            for (int i = 0; i < kSlots; ++i) {
              DoCanvasAlpha(Slot(i)->Get<CanvasGroup>(), 0, 1, kTime, EaseType::Linear);
              DoScale(Slot(i), Vec2(1.5f), Vec2(1));
            }
          }));
}

void CharaLevelUp::ChangeCount(int index, int step) {
  ExpItemCounts choice = chosen;
  choice[index] = std::max(std::min(choice[index] + step, Owned()[index]), 0);
  if (choice == chosen) return;
  game.sound->PlayClick();
  Refresh_CharaDetail_LvUp(choice);
}

void CharaLevelUp::OnClick_CharaDetail_LvUp_LvAdd(bool isAdd, bool isMax) {
  if (isAdd && preview.lv >= CharaLvMax) return;
  const int target = isMax ? CharaLvMax : preview.lv + (isAdd ? 1 : -1);
  Refresh_CharaDetail_LvUp(SetItemNumWithDeltaExp(GetExpAll(target) - GetExpAll(current.lv) - current.exp, Owned()));
  // Every flask owned may fall short of the level asked for; the box would only show the bar stopping part way.
  const int wanted = isMax ? current.lv + 1 : target;
  if (isAdd && preview.lv < wanted) {
    const int lacking = GetExpAll(wanted) - GetExpAll(current.lv) - current.exp - ExpOf(chosen);
    // Said beside the bar that stops short, and clear of the box's title.
    game.sharedPopups->CallHintPopText(Tr("chara_lvUp_short", lacking, LevelKeptWhole(wanted)),
                                       root->Find("ctn/progress"));
  }
}

void CharaLevelUp::Refresh_CharaDetail_LvUp(const ExpItemCounts& choice) {
  chosen = choice;
  const int levelBefore = std::exchange(preview, ProgressWith(current.lv, current.exp + ExpOf(chosen))).lv;
  ShowNumbers();
  MoveBars(levelBefore);
}

void CharaLevelUp::ShowNumbers() {
  const ExpItemCounts owned = Owned();
  for (int i = 0; i < kSlots; ++i) {
    SetText(Slot(i), "tmp_itemNum", Fraction(chosen[i], owned[i]));
    Show(Slot(i), "btn_minus", chosen[i] > 0);
  }
  Show(root, "ctn/btn_confirm", ExpOf(chosen) > 0);
  Lay();
  SetText(root, "ctn/ctn_choose/tmp_lv", LevelText(preview.lv));
  // Until the chosen flasks bring a level, the box shows the present one alone, and not "1 > 1".
  const bool rises = preview.lv != current.lv;
  SetText(root, "ctn/lv/tmp_lv", std::to_string(current.lv))->node->anchoredPosition.x = rises ? designedLevelX : 0;
  Show(root, "ctn/lv/arrow", rises);
  SetText(Show(root, "ctn/lv/tmp_lv2", rises), "", std::to_string(preview.lv));
  SetText(root, "ctn/progress/tmp", Format("{0} / {1}", preview.exp, preview.expMax));
  // The bar stands at the level that the flasks bring, "10 / 310" of it: what the hero has and what they add are said
  // apart, under it.
  SetText(root, "ctn/gain", Tr("chara_lvUp_gain", current.exp, ExpOf(chosen)));
}

// The box is as tall as what it shows. The buttons stand under the flasks, and the level chooser, once asked for, opens
// under them: the box lengthens downwards, and nothing above moves from under the finger. A lone button stands in the
// middle.
void CharaLevelUp::FitToScreen() {
  root->Find("ctn")->SetScale(game.screenFit->CappedScale());
  Lay();
}

void CharaLevelUp::Lay() {
  const Ref<Node> box = root->Find("ctn");
  const bool choosing = box->Find("ctn_choose")->IsActiveSelf();
  const float row = buttonsY - chooserY;
  const float height = designedHeight + (choosing ? 0 : row);
  // What stands so far under the box's top as designed now stands this far under its middle.
  const float lower = (designedHeight - height) / 2;
  for (const auto& [part, y] : upper) part->anchoredPosition.y = y - lower;
  const bool pair = box->Find("btn_confirm")->IsActiveSelf();
  box->Find("btn_chose")->anchoredPosition = {pair ? pickX : 0, chooserY - lower};
  box->Find("btn_confirm")->anchoredPosition.y = chooserY - lower;
  box->Find("ctn_choose")->anchoredPosition.y = chooserY + row - lower;
  box->SetSize({box->Size().x, height});
  // Its top stays where the short box, in the middle, has it.
  const float scale = game.screenFit->CappedScale();
  box->anchoredPosition.y = designedY + scale * (designedHeight + row - height) / 2;
}

// The preview runs off one end of the bar and comes in at the other when the level changes. The present experience is
// seen only while the bar is on the present level.
void CharaLevelUp::MoveBars(int levelBefore) {
  const Ref<Image> bar = root->Get<Image>(kPreviewBar);
  const float from = bar->fillAmount;
  const bool rises = preview.lv > levelBefore;
  const bool falls = preview.lv < levelBefore;
  const auto showCurrent = [this] { Show(root, kCurrentBar, preview.lv == current.lv); };

  if (rises && preview.lv < CharaLvMax) {
    DoFillAmount(DoFillAmount(bar, from, 1), 0, preview.Rate());
    return After(root, kTime, showCurrent);
  }
  if (falls && from > 0 && current.lv + 1 < CharaLvMax) {
    DoFillAmount(DoFillAmount(bar, from, 0), 1, preview.Rate());
    return After(root, kTime, showCurrent);
  }
  DoFillAmount(bar, falls && from == 0 ? 1 : from, preview.Rate());
  if (!rises) showCurrent();
}

void CharaLevelUp::OnClick_CharaDetail_LvUp_Confirm() {
  PlaySfx("event:/sfx/stage/charStats/skillLvl_up");
  PressBounce(root->Find("ctn/btn_confirm"));
  for (int i = 0; i < kSlots; ++i) game.playerData->AddItem(kExpItems[i].id, -chosen[i]);
  const auto training = game.playerData->GetTrainCharaInfo(charaId);
  training->lv = preview.lv;
  training->nowExp = preview.exp;
  TaskMgr::Instance()->HandleConditionProgress(TaskMgr::ConditionType::ReachLevel, TaskMgr::TargetItem::Character,
                                               Format("{0}:{1}", charaId, preview.lv));
  game.playerData->SaveAllToLocal();

  onConfirm();
  FadeOut(root, [&game = game, id = charaId, fromLv = current.lv, toLv = preview.lv] {
    if (toLv != fromLv) game.celebrations->OpenLvUp(id, fromLv, toLv);
  });
}

}  // namespace quennet
