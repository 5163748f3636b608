#include "game/shell/config_window.h"

#include "base/numbers.h"
#include "base/text.h"
#include "engine/scene/scene.h"
#include "engine/services/prefs.h"
#include "engine/skeleton/skeleton.h"
#include "game/battle/card_views.h"
#include "game/battle/card_widgets.h"
#include "game/battle/config_pair_types.h"
#include "game/battle/damage_performance.h"
#include "game/battle/fight_drops.h"
#include "game/battle/pair_info_item_ui.h"
#include "game/battle/summary.h"
#include "game/collection/runes/rune_bag_panel.h"
#include "game/collection/stage_select.h"
#include "game/collection/team_select_panel.h"
#include "game/core/game_main.h"
#include "game/core/popups.h"
#include "game/core/run_state.h"
#include "game/core/scene_roots.h"
#include "game/core/sound.h"
#include "game/core/ui_helpers.h"
#include "game/data/card_data.h"
#include "game/data/localization.h"
#include "game/data/static_config.h"
#include "game/map/map_config.h"
#include "game/map/map_keys.h"
#include "game/map/status_bars.h"
#include "game/online/account/user_mgr.h"
#include "game/runes/card_rune.h"
#include "game/shell/gift_code.h"
#include "game/shell/right_tab.h"
#include "game/shell/setting_panel.h"

namespace quennet {
namespace {

struct Tab {
  ConfigType type;
  const char* button;
  const char* page;
};

constexpr std::array kTabs = {Tab{ConfigType::skill, "content/upBar/item_skill", "content/bg/conten_skill"},
                              Tab{ConfigType::deck, "content/upBar/item_deck", "content/bg/content_deck"},
                              Tab{ConfigType::setting, "content/upBar/item_setting", "content/bg/SettingPanel"}};

/// In units: the words under the deck that only name a card.
constexpr float kDeckNameHeight = 1.25f;

/// In units: the least room between the close button and the screen's bottom, where the languages' list lengthens
/// the page towards it.
constexpr float kCloseToScreenBottom = 0.5f;
/// Room under the strike list's last row, where it ends beyond the window.
constexpr float kListEnd = 1;

/// The town is map 0; the maps up to this one are the prologue, which cannot be given up.
constexpr int kLastPrologueMap = 4;

/// Of a node that fills its parent but for its insets: the bottom's, and a new one that keeps the top's.
float BottomInset(const Node& node) { return node.anchoredPosition.y - node.sizeDelta.y * node.pivot.y; }
void SetBottomInset(Node& node, float inset) {
  const float top = -node.sizeDelta.y - BottomInset(node);
  node.sizeDelta.y = -inset - top;
  node.anchoredPosition.y = inset + node.sizeDelta.y * node.pivot.y;
}

bool IsUnderReview() { return YorvuUserMgr::Instance()->reviewState == YorvuUserMgr::ReviewState::审查版本; }

}  // namespace

ConfigWindow::ConfigWindow(GameMain& game) : Topic(game) {
  Bind(root_config, "root_config");
  config_skill_ctn = root_config->Find("content/bg/conten_skill");
  config_deck_ctn = root_config->Find("content/bg/content_deck");
  deckListBottom = BottomInset(*config_deck_ctn);
  skillListBottom = BottomInset(*config_skill_ctn);
  skillListInsets = root_config->Find("content/bg")->Size().y - config_skill_ctn->Size().y;
  deckInfoHeight = root_config->Find("content/bg/deckInfo")->Size().y;
  settingPage = root_config->Find("content/bg/content_setting");
  SettingCtn = root_config->Get<SettingPanel>("content/bg/SettingPanel");
  framedHeight = root_config->Find("content/bg")->Size().y;
  tabsY = root_config->Find("content/upBar")->anchoredPosition.y;
  ribbonY = root_config->Find("content/title")->anchoredPosition.y;
  closeY = root_config->Find("content/btn_leave")->anchoredPosition.y;
  pageY = root_config->Find("content/bg")->anchoredPosition.y;
}

// A page that holds less than the frame keeps its middle, and the ribbon and the close button close in on it from above
// and below; under the tabs it keeps its top, as the tabs stay where they are, and the close button rises. The
// languages' list, as it opens, lengthens the page downwards to show as many of its rows as the frame may, down to the
// frame's bottom, or on a tall screen as far as the close button may follow it down on the screen: the page keeps its
// top, so that the list's bar stays under the finger that opened it, and a second tap there does not choose the
// language that would have risen under it. Closing again, by a choice or a tap beside it, the list gives that length
// back: the page ends under its last buttons, with no empty band where the list stood.
void ConfigWindow::FitFrame() {
  const Ref<Node> content = root_config->Find("content");
  const bool tabs = content->Find("upBar")->IsActiveSelf();
  const bool settings = !settingPage->IsActiveSelf() && SettingCtn->node->IsActiveSelf();
  float height = framedHeight, shown = framedHeight;
  if (settingPage->IsActiveSelf()) {
    height = std::min(FittedPageHeight(false), framedHeight);
    shown = std::min(FittedPageHeight(settingPage->Find("Language/Lang_DownBar")->IsActiveSelf()), framedHeight);
  } else if (settings) {
    const bool open = SettingCtn->LanguagesShown();
    // Closed, for where the top stands; as it is, for the page's length.
    height = std::min(SettingCtn->FittedHeight(false), framedHeight);
    shown = std::min(SettingCtn->FittedHeight(open), framedHeight);
  }
  // No lower than the close button, under it, may stand on the screen: the list scrolls for the rest.
  const float top = tabs ? framedHeight / 2 : height / 2;
  const Ref<Node> close = content->Find("btn_leave");
  const Node& screen = *game.roots->uiRoot;
  const float screenBottom = content->InverseTransformPoint(screen.TransformPoint({0, screen.LocalRect().min.y, 0})).y;
  const float closeBelow = close->anchoredPosition.y - close->BoundsIn(*content).min.y;
  const float lower = std::max(0.f, closeY - closeBelow - kCloseToScreenBottom - screenBottom);
  const float longest = std::min(framedHeight, top + framedHeight / 2 + lower);
  shown = config_skill_ctn->IsActiveSelf() ? EndOnWholeRow(top + framedHeight / 2 + lower) : std::min(shown, longest);
  const float topMoves = top - framedHeight / 2, bottomMoves = top - shown + framedHeight / 2;
  const Ref<Node> page = content->Find("bg");
  page->SetSize({page->Size().x, shown});
  page->anchoredPosition.y = pageY + top - shown / 2;
  content->Find("upBar")->anchoredPosition.y = tabsY + topMoves;
  content->Find("title")->anchoredPosition.y = ribbonY + topMoves;
  content->Find("btn_leave")->anchoredPosition.y = closeY + bottomMoves;
  SettingCtn->FitLanguageList();
}

// The strike list's window cut its last row at its foot in some languages, which read as a row cut off and not as the
// first of more below. Where every row fits, the page keeps the frame, or on a tall screen lengthens as far as the
// close button may follow it down to hold them all; where they do not, the window ends under the last row that it shows
// whole, and a mark under it says that more follow until the list is scrolled to its end.
float ConfigWindow::EndOnWholeRow(float room) {
  constexpr float kMarkRoom = 0.6f;
  const Ref<Node> list = config_skill_ctn->Find("bg");
  const float window = room - skillListInsets;
  float total = 0, whole = 0;
  for (const Ref<Node>& row : list->Children()) {
    if (!row->IsActiveSelf()) continue;
    total += row->sizeDelta.y;
    if (total + kMarkRoom <= window) whole = total;
  }
  const bool scrolls = total > window && whole > 0;
  const float page =
      scrolls ? whole + kMarkRoom + skillListInsets : std::max(std::min(framedHeight, room), total + skillListInsets);
  SetBottomInset(*config_skill_ctn, skillListBottom + (scrolls ? kMarkRoom : 0));
  list->sizeDelta.y = scrolls ? total + kListEnd : std::min(total + kListEnd, page - skillListInsets);
  return page;
}

void ConfigWindow::InitConfig() {
  root_config->SetActive(false);
  OnClick(game.roots->btn_config, "", [this] { OnClickMenuButton(); });
  OnClick(root_config, "content/btn_leave", [this] {
    PlaySfx("event:/sfx/sfx_option_close");
    PressBounce(root_config->Find("content/btn_leave"));
    game.navigation->OpenConfig(false);
  });
  for (const Tab& tab : kTabs) OnTap(root_config, tab.button, [this, type = tab.type] { SetConfig(type); });

  SettingCtn->OnInit();
  SettingCtn->changeLanguageCallback.Add([this] { OnChangeLanguage(); });
  SettingCtn->onExit.Add([this] { ShowSettingPage(); });
  SettingCtn->languagesToggled.Add([this] { FitFrame(); });
  OnTap(SettingCtn->node, "Panel/btn_giftCode", [this] { game.giftCode->OpenGiftCode(true); });
  OnTap(SettingCtn->node, "Panel/btn_exit", [this] { AskToLeaveRun(); });
  InitSettingPage();
  game.rightTab->InitRightTab();
}

void ConfigWindow::OnClickMenuButton() {
  if (game.performance->inDmgPerformProgress) return;
  PlaySfx("event:/sfx/sfx_option_open");
  PressBounce(game.roots->btn_config->Find("ctn"));
  if (game.roots->stage_fight) {
    game.navigation->OpenConfig(true, ConfigType::skill, true);
    return;
  }
  // While the camera shows what a key reveals, the menu waits for it to come back to the hero: opened at once, the
  // view would go on swinging beneath it, as if the menu had moved it.
  if (std::exchange(menuHeld, true)) return;
  game.mapKeys->AfterReveal([this] {
    menuHeld = false;
    game.rightTab->OpenRightTab(true);
  });
}

void ConfigWindow::SetConfig(ConfigType configType) {
  nowConfigType = configType;
  FaceTabsToReadingDirection();
  // A card's words belong to the deck's page.
  DescribeDeckCard(0);
  settingPage->SetActive(false);
  for (const Tab& tab : kTabs) {
    Show(root_config, tab.page, tab.type == configType);
    Show(root_config->Find(tab.button), "show", tab.type == configType);
  }
  switch (configType) {
    case ConfigType::skill: Config_SetSkill(); break;
    case ConfigType::deck: Config_SetDeck(); break;
    case ConfigType::setting: return Config_Setting();
  }
  FitFrame();
}

void ConfigWindow::Config_SetSkill() {
  const bool hasMace = (Number(game.run->exPairFlags) & Number(ExPairType::狼牙锤击)) != 0;
  const List<PairsType> types =
      configPairTypeList.Where([hasMace](PairsType type) { return hasMace || type != PairsType::狼牙锤击; });
  const Ref<Node> list = config_skill_ctn->Find("bg");
  float total = 0;
  FillList(list, types.Count(), [&](Ref<Node> row, int index) { total += PairInfoItemUI(row).SetInfo(types[index]); });
  list->sizeDelta.y = total + kListEnd;
  list->anchoredPosition = {0, 0};
}

void ConfigWindow::Config_SetDeck() {
  const List<int>& deck = game.run->card_all;
  FillList(config_deck_ctn->Find("Group"), deck.Count(), [&](Ref<Node> item, int index) {
    game.cardViews->ShowDeckCard(item, *game.run->GetCardData(deck[index]));
    OnTap(item, "", [this, id = deck[index]] { DescribeDeckCard(id == describedCard ? 0 : id); });
  });
}

// A card is named by its colour and shape, an item card by its rune; each rune on it follows with what it does.
void ConfigWindow::DescribeDeckCard(int cardId) {
  describedCard = cardId;
  const Ref<Node> info = root_config->Find("content/bg/deckInfo");
  const std::shared_ptr<CardData> card = cardId > 0 ? game.run->GetCardData(cardId) : nullptr;
  info->SetActive(card != nullptr);
  if (!card) return SetBottomInset(*config_deck_ctn, deckListBottom);
  std::string name;
  List<std::string> lines;
  for (const std::shared_ptr<CardRune>& cardRune : card->cardRuneList) {
    const std::string title = Tr(cardRune->Data().title), desc = KeepLastAsideWhole(cardRune->Desc());
    if (!card->Pairable() && name.empty()) {
      name = title;
      lines.Add(desc);
    } else {
      lines.Add(Tr("cardRune_withText", title, desc));
    }
  }
  if (name.empty()) name = StaticConfig::GetNameStr(card->elementType, card->weaponType);
  SetText(info, "name", name);
  SetText(info, "desc", Join(lines, "\n"));
  info->SetSize({info->Size().x, lines.Empty() ? kDeckNameHeight : deckInfoHeight});
  // The list ends above the words, so that no card hides under them.
  SetBottomInset(*config_deck_ctn, deckListBottom + info->Size().y + info->anchoredPosition.y);
}

void ConfigWindow::Config_Setting() {
  Show(SettingCtn->node, "Panel/btn_exit", CanLeaveRun());
  Show(SettingCtn->node, "Panel/btn_giftCode", !IsUnderReview());
  settingPage->SetActive(false);
  SettingCtn->OpenConfigPanel(true);
  FitFrame();
}

bool ConfigWindow::CanLeaveRun() const {
  const MapConfig& map = *game.mapConfig;
  return IsUnderReview() || !map.nowChapter.empty() || map.nowMapId < 0 || map.nowMapId > kLastPrologueMap;
}

void ConfigWindow::AskToLeaveRun() {
  const auto leave = [this] {
    game.navigation->OpenConfig(false);
    game.rightTab->OpenRightTab(false);
    game.summary->OpenSummaryPanel(true, SummaryType::战斗失败, [this] { game.drops->ReturnMainTown(true); });
  };
  game.popups->CallHintPopwindow({.title = Tr("config_exitBattle_title"),
                                  .descBefore = Tr("config_exitBattle_hint"),
                                  .confirmTxt = Tr("config_exitBattle_confirm"),
                                  .confirmCallback = leave,
                                  .cancelCallback = [] {},
                                  .confirmLeaves = true});
}

// The tabs read as the page's rows do: in a language read from the right the first, the strikes', stands at the right.
void ConfigWindow::FaceTabsToReadingDirection() {
  const bool fromTheRight = game.localization->localizationType == LocalizationType::ar;
  for (size_t place = 0; place < kTabs.size(); ++place) {
    const Tab& tab = kTabs[fromTheRight ? kTabs.size() - 1 - place : place];
    root_config->Find(tab.button)->SetSiblingIndex(static_cast<int>(place));
  }
}

void ConfigWindow::OnChangeLanguage() {
  Prefs::Get().SetInt(kLanguageKey, Number(game.localization->localizationType));
  game.localization->RefreshLocalization();
  // The open panels that put their words together write them again.
  game.RuneBagCtn->RefreshWords();
  game.stageSelect->RefreshWords();
  game.teamSelectPanel->RefreshWords();
  game.statusBars->RefreshWords();
  FaceTabsToReadingDirection();
  Config_Setting();
}

}  // namespace quennet
