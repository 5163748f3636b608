/*
 * Runs the settings panel: two sound switches, the language list, and the account and link
 * buttons. Initialisation builds the rows from the tables below and gives their buttons actions
 * that carry a `BtnType`; a press then passes through one check and one dispatcher. The same check
 * decides in `Refresh` which entries show, so what is hidden also refuses to act. Texts, switches
 * and visibility are redrawn by `Refresh`, after the rows exist, whenever the panel or its list
 * opens or the login changes. The sizes as designed are noted before anything is resized, and
 * later fitting starts from them.
 */
#include "game/shell/setting_panel.h"

#include "base/json.h"
#include "base/numbers.h"
#include "base/text.h"
#include "base/version.h"
#include "engine/services/application.h"
#include "engine/text/text.h"
#include "engine/ui/controls.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll_view.h"
#include "framework/resources/game_build_so.h"
#include "framework/tween/do_tween_config.h"
#include "game/core/game_main.h"
#include "game/core/sound.h"
#include "game/core/ui_helpers.h"
#include "game/data/localization.h"
#include "game/online/account/user_mgr.h"
#include "game/online/mail/mail_data.h"

namespace quennet {
namespace {

using BtnType = SettingPanel::BtnType;

// `itemName` becomes the row's node name, by which `Refresh` finds the row again; `nameKey` is
// looked up anew each time, so the title follows the language.
struct Config {
  BtnType type;
  const char* itemName;
  const char* nameKey;
  const char* icon;
};

// `url` points to a member of the build settings rather than to a text, so the address is read
// when it is needed. The row shows only while that address is not empty.
struct Follow {
  BtnType type;
  const char* itemName;
  const char* icon;
  std::string GameBuildSo::*url;
};

struct FixedButton {
  BtnType type;
  const char* path;
};

// Keep the order of `BtnType`: `DrawSwitch` works out a row's place from the type's number.
constexpr std::array GameConfigs = {Config{BtnType::SfxToggle, "sfx", "config_sfx", "UI/icon_speaker"},
                                    Config{BtnType::BgmToggle, "bgm", "config_bgm", "UI/icon_music"}};

constexpr std::array FollowCommunitise = {
    Follow{BtnType::Discord, "group", "Shell/link_chat", &GameBuildSo::groupLink},
    Follow{BtnType::Xspace, "news", "UI/icon_scroll", &GameBuildSo::newsLink},
    Follow{BtnType::WhatsApp, "messages", "UI/icon_mail", &GameBuildSo::messagesLink},
    Follow{BtnType::Instagrame, "pictures", "Shell/link_picture", &GameBuildSo::picturesLink},
    Follow{BtnType::TickTok, "clips", "UI/icon_play", &GameBuildSo::clipsLink}};

constexpr std::array kAccountButtons = {FixedButton{BtnType::Login, "Panel/account_info/account_btns/login"},
                                        FixedButton{BtnType::Logout, "Panel/account_info/account_btns/logout"},
                                        FixedButton{BtnType::FeedBack, "Panel/account_info/account_btns/feedback"},
                                        FixedButton{BtnType::GiftCode, "Panel/account_info/account_btns/giftcode"}};
constexpr std::array kLinkButtons = {FixedButton{BtnType::UserPrivacy, "Panel/superLink/links/user_privacy"},
                                     FixedButton{BtnType::PersonalManifest, "Panel/superLink/links/personalInfo"},
                                     FixedButton{BtnType::GachaPercentage, "Panel/superLink/links/percentagePre"}};

/// By `LocalizationType`: the names of the list's rows, and what they show.
constexpr const char* kLanguageRows =
    "chs jpn eng ptb zhTW id es ko ms vi my lo uk pl fr de it fi nl ru be th hi km tl ar";
constexpr std::array<std::string_view, kLanguageCount> kLanguageNames = {
    "简体中文", "日本語",        "English",    "Português", "繁體中文",   "Bahasa Indonesia", "Español",
    "한국어",   "Bahasa Melayu", "Tiếng Việt", "မြန်မာ",     "ລາວ",        "Українська",       "Polski",
    "Français", "Deutsch",       "Italiano",   "Suomi",     "Nederlands", "Русский",          "Беларуская",
    "ไทย",      "हिन्दी",         "ខ្មែរ",       "Filipino",  "العربية"};

constexpr const char* kFollowBar = "Panel/Follow/Bar";
constexpr const char* kLanguageList = "Panel/Language/Bar/Lang_DownBar";
constexpr const char* kLanguageGroup = "Panel/Language/Bar/Lang_DownBar/Group";
constexpr const char* kLanguageTitle = "Panel/Language/title";
constexpr const char* kLanguageBar = "Panel/Language/Bar";
/// What a switch turns a volume on to.
constexpr float kSwitchedOnVolume = 0.5f;
/// In units: the room between the lowest button and the version line, and under the language list.
constexpr float kRoomBelow = 0.6f;
/// In units: the least that the language list shows, four rows of it and its margins.
constexpr float kLeastListHeight = 5.1f;
/// The parts of the panel that stand at its bottom edge, or over the others.
constexpr std::array<std::string_view, 3> kBottomParts = {"superLink", "btn_newVersion", "downMask"};

bool HasArea(const Node& node) { return node.Size().x > 0 && node.Size().y > 0; }

// There is no separate on/off state: a volume of 0.1 set elsewhere counts as on, and only 0 as
// off. Any type but SfxToggle is read as the music.
bool IsSwitchedOn(BtnType btnType) {
  return (btnType == BtnType::SfxToggle ? Game().sound->volume_sfx : Game().sound->volume_bgm) > 0;
}

/// The address that an entry opens; none for one that is no link.
std::optional<std::string> WebPageOf(BtnType btnType) {
  const GameBuildSo& build = *GameBuildSo::Instance();
  if (btnType == BtnType::UserPrivacy) return build.privacyPolicyLink;
  if (btnType == BtnType::FeedBack) return build.groupLink;
  for (const Follow& follow : FollowCommunitise) {
    if (follow.type == btnType) return build.*follow.url;
  }
  // No value means "not a link", while a link without an address gives an empty text;
  // `CheckValidata` treats the two differently.
  return std::nullopt;
}

/// Mails are delivered in the player's language.
void FetchMailAgain() {
  const auto mail = ServerData<MailServerPlayerData>();
  if (!mail) return;
  mail->ClearLocalMailData();
  mail->GetAllMailID(
      [](const Json& reply) { Log::Info("获取当前生效的邮件ID Success res:{}", JsonText(reply)); },
      [](int code, const std::string& text) { Log::Info("获取当前生效的邮件ID Fail err:{} msg:{}", code, text); });
}

}  // namespace

// Reflects the node and everything below it within their parents. Anchors 0 to 0.25 with pivot 0
// and x 10 become 0.75 to 1 with pivot 1 and x -10. A second call undoes the first, so callers
// must track which way the node stands.
void Mirror(Node& node) {
  const float left = node.anchorMin.x;
  node.anchorMin.x = 1 - node.anchorMax.x;
  node.anchorMax.x = 1 - left;
  node.pivot.x = 1 - node.pivot.x;
  node.anchoredPosition.x = -node.anchoredPosition.x;
  for (const Ref<Node>& child : node.Children()) Mirror(*child);
}

std::string_view LanguageName(LocalizationType language) { return kLanguageNames.at(Number(language)); }

// A title too long for its box, as "ဘာသာစကား", takes what it lacks from the bar; a language's name too long for the
// bar, as "Bahasa Indonesia", takes it from the title. The bar's words keep clear of its arrow by its own insets.
void ShareLanguageRow(Node& title, Node& bar, Vec2 designedWidths) {
  // Back to the design first: the spare room is then measured from the same widths on each call,
  // and earlier shares do not add up.
  title.SetSize({designedWidths.x, title.Size().y});
  bar.SetSize({designedWidths.y, bar.Size().y});
  const Text& heading = *title.Get<Text>();
  const Text& chosen = *bar.Get<Text>("tmp");
  const float titleSpare = designedWidths.x - heading.PreferredWidth();
  const float barSpare = chosen.node->Size().x - chosen.PreferredWidth();
  // With designed widths 3 and 5, a title that needs 3.4 and a bar with 2 to spare give 0.4, so
  // 3.4 and 4.6. With only 0.1 to spare, the title gets 0.1. When both are too long, neither has
  // room to give and the widths stay as designed.
  float toTitle = 0;
  if (titleSpare < 0) toTitle = std::clamp(std::min(-titleSpare, barSpare), 0.f, designedWidths.y);
  if (barSpare < 0) toTitle = -std::clamp(std::min(-barSpare, titleSpare), 0.f, designedWidths.x);
  title.SetSize({designedWidths.x + toTitle, title.Size().y});
  bar.SetSize({designedWidths.y - toTitle, bar.Size().y});
}

// Opening unfolds the list from height 0, so its scale is not 1 for a while; closing hides it at
// once.
void OpenDropDown(Ref<Node> list, Ref<Node> mask, bool open) {
  mask->SetActive(open);
  list->SetActive(open);
  if (open) DoTweenConfig::DoScale(list, {1, 0}, {1, 1}, kPanelFadeSeconds, EaseType::Overshoot);
}

void SettingPanel::Describe(Properties& properties) {
  properties.Add("OpenBg", OpenBg);
  properties.Add("CloseBg", CloseBg);
  properties.Add("newVersionBtn", newVersionBtn);
}

void SettingPanel::OnInit() {
  configPanel = node->Find("Panel/configs");
  // These sizes must be read before the first `Refresh`, which may already change the title's and
  // the bar's widths.
  listHeight = node->Find(kLanguageList)->Size().y;
  languageRowWidths = {node->Find(kLanguageTitle)->Size().x, node->Find(kLanguageBar)->Size().x};
  BuildConfigs();
  BuildButtons();
  BuildLanguages();
  buttonRows.AddPair(node->Find("Panel/btn_giftCode"), node->Find("Panel/exit"));
  for (const char* row : {"Panel/btn_exit", "Panel/account_info", "Panel/Follow"}) buttonRows.Add(node->Find(row));
  Refresh();
}

// `bouncing` may be empty, for a button that gives no bounce. The action holds its own copies, as
// it runs long after this call has returned.
Action SettingPanel::Clicker(BtnType btnType, Ref<Node> bouncing) {
  return [self = Ref(this), btnType, bouncing] {
    if (bouncing) PressBounce(bouncing);
    self->OnButtonClick(btnType);
  };
}

void SettingPanel::BuildConfigs() {
  FillList(configPanel, GameConfigs.size(), [this](Ref<Node> row, int index) {
    const Config& config = GameConfigs.at(index);
    row->name = config.itemName;
    SetSprite(row, "tag", Resources::Get().LoadSprite(config.icon));
    OnClick(row, "btn", Clicker(config.type));
  });
}

void SettingPanel::BuildButtons() {
  for (const auto& [type, path] : kAccountButtons) OnClick(node, path, Clicker(type, node->Find(path)));
  for (const auto& [type, path] : kLinkButtons) OnClick(node, path, Clicker(type));
  // This button bypasses `OnButtonClick` and its check; `Refresh` hides it while there is no store
  // address.
  newVersionBtn->onClick.Set([] { Application::Get().OpenUrl(GameBuildSo::Instance()->storePageLink); });
  OnClick(node, "Panel/exit", Clicker(BtnType::Exit));

  FillList(node->Find(kFollowBar), FollowCommunitise.size(), [this](Ref<Node> row, int index) {
    const Follow& follow = FollowCommunitise.at(index);
    row->name = follow.itemName;
    SetSprite(row, "icon", Resources::Get().LoadSprite(follow.icon));
    OnClick(row, "", Clicker(follow.type, row));
  });
}

void SettingPanel::BuildLanguages() {
  OnClick(node, "Panel/downMask", [self = Ref(this)] { self->Config_OpenLanguage(false); });
  OnClick(node, "Panel/Language/Bar", Clicker(BtnType::Language));
  const List<std::string> rowNames = Words(kLanguageRows);
  FillList(node->Find(kLanguageGroup), kLanguageCount, [&](Ref<Node> row, int index) {
    row->name = rowNames[index];
    SetText(row, "tmp", std::string(kLanguageNames.at(index)));
    // The language types follow one another from `chs` in the order of `LocalizationType`. Row 2,
    // "eng", gets the number of `chs` plus 2, and `OnButtonClick` subtracts `chs` again to get
    // language 2.
    OnClick(row, "", Clicker(static_cast<BtnType>(Number(BtnType::chs) + index)));
  });
}

void SettingPanel::OpenConfigPanel(bool open) {
  if (!open) return FadeOut(node);
  FadeIn(node);
  // The list may have been left open when the panel last closed, so each opening starts with it
  // folded.
  Config_OpenLanguage(false);
  Refresh();
}

void SettingPanel::OnUpdate() {
  // `configPanel` is empty until `OnInit`, before which there are no rows to redraw. `Refresh`
  // notes the generation it has drawn, so each login change costs one redraw and not one per
  // frame.
  if (configPanel && _cachedLoginGeneration != YorvuUserMgr::Instance()->_loginGeneration) Refresh();
}

// Answers for showing an entry as well as for acting on it. A link depends on its address alone,
// so it is judged before the list of types that this panel does not offer.
bool SettingPanel::CheckValidata(BtnType btnType) {
  if (const std::optional<std::string> page = WebPageOf(btnType)) return !page->empty();
  // The account has a panel of its own, and the gift code a button of its own.
  using enum BtnType;
  return !List<BtnType>{Login, Logout, GiftCode, PersonalManifest, GachaPercentage}.Contains(btnType);
}

void SettingPanel::Refresh() {
  const Ref<YorvuUserMgr> user = YorvuUserMgr::Instance();
  _cachedLoginGeneration = user->_loginGeneration;
  for (const Config& config : GameConfigs) {
    SetText(configPanel->Find(config.itemName), "title", Tr(config.nameKey));
    DrawSwitch(config.type);
  }
  DrawLanguage();
  FaceTheReadingDirection();
  for (const auto& [type, path] : kAccountButtons) Show(node, path, CheckValidata(type));
  for (const auto& [type, path] : kLinkButtons) Show(node, path, CheckValidata(type));
  for (const Follow& follow : FollowCommunitise)
    Show(node->Find(kFollowBar), follow.itemName, CheckValidata(follow.type));
  // Needs both a newer version and a place to get it.
  newVersionBtn->node->SetActive(user->_gameHasNewVersion > 0 && !GameBuildSo::Instance()->storePageLink.empty());
  SetText(node, "Panel/superLink/version",
          fmt::format("{}: {}.{}", Tr("config_version_code"), Version(), GameBuildSo::Instance()->RevId));
  // Comes after the lines that show or hide buttons, so that the rows are fitted to the final
  // choice.
  buttonRows.Fit();
}

// The buttons below the rows stand in the middle, or side by side as a pair whose order matters to none.
void SettingPanel::FaceTheReadingDirection() {
  const bool fromTheRight = Game().localization->localizationType == LocalizationType::ar;
  // Mirroring twice restores the design, so it may run only when the direction changes; at every
  // `Refresh` it would flip the rows back and forth.
  if (std::exchange(mirrored, fromTheRight) == fromTheRight) return;
  List<Ref<Node>> rows = configPanel->Children();
  rows.Add(node->Find("Panel/Language"));
  for (const Ref<Node>& row : rows) {
    // The parts are mirrored within their row, while the row itself keeps its place. For the
    // language row this takes in the bar with its list.
    for (const Ref<Node>& part : row->Children()) Mirror(*part);
  }
}

// Adds the stretch from the top down to the lowest button, the room below it and the height of the
// bottom parts. In a panel from y -5 to 5, with the lowest button ending at -1 and the version
// line reaching up to -4.2, that is 6 + 0.6 + 0.8 = 7.4. An open list that starts 2 below the top
// and is designed 6 high asks for 8.6, and the larger wins.
float SettingPanel::FittedHeight(bool open) const {
  const Ref<Node> panel = node->Find("Panel");
  const Rect whole = panel->LocalRect();
  // Starts at the top edge, so that every counted part can only lower it.
  float lowest = whole.Max().y;
  float bottomParts = 0;
  for (const Ref<Node>& part : panel->Children()) {
    if (!part->IsActiveSelf()) continue;
    const bool atBottom = std::ranges::find(kBottomParts, part->name) != kBottomParts.end();
    List<Ref<Node>> shown = {part};
    for (const Ref<Button>& button : part->AllInTree<Button>(Search::ActiveOnly)) shown.Add(button->node);
    // The version's line, at the bottom, is no button.
    if (atBottom) {
      for (const Ref<Text>& words : part->AllInTree<Text>(Search::ActiveOnly)) shown.Add(words->node);
    }
    for (const Ref<Node>& each : shown) {
      // Nodes without area show nothing that needs room. The list lies over other parts, so its
      // rows must not stretch the page; its own need is added below, when it is open.
      if (!HasArea(*each) || each->IsWithin(*node->Find(kLanguageList))) continue;
      const Rect bounds = each->BoundsIn(*panel);
      if (atBottom) {
        // The parts at the bottom move with that edge, so only their height above it counts, not
        // their distance from the top. The mask is no content and is left out.
        if (part->name != "downMask") bottomParts = std::max(bottomParts, bounds.Max().y - whole.min.y);
      } else {
        lowest = std::min(lowest, bounds.min.y);
      }
    }
  }
  const float shown = whole.Max().y - lowest + kRoomBelow + bottomParts;
  if (!open) return shown;
  // Only the list's top is measured. Its height is taken from the design, because
  // `FitLanguageList` may have shortened it.
  const float list = whole.Max().y - node->Find(kLanguageList)->BoundsIn(*panel).Max().y;
  return std::max(shown, list + listHeight + kRoomBelow);
}

bool SettingPanel::LanguagesShown() const { return node->Find(kLanguageList)->IsActiveSelf(); }

void SettingPanel::FitLanguageList() {
  const Ref<Node> panel = node->Find("Panel");
  const Ref<Node> list = node->Find(kLanguageList);
  // An unfolding list is squashed, which would falsify its bounds. It is measured at full scale
  // and then gets its scale back, so that the animation goes on undisturbed.
  const Vec3 unfolding = std::exchange(list->localScale, Vec3(1));
  const float room = list->BoundsIn(*panel).Max().y - panel->LocalRect().min.y - kRoomBelow;
  list->localScale = unfolding;
  // With a designed height of 8, room for 6 gives 6, room for 3 gives 5.1 and room for 10 gives 8.
  // The inner minimum keeps the lower bound from passing the upper one for a list designed shorter
  // than 5.1, where `std::clamp` would be undefined.
  list->SetSize({list->Size().x, std::clamp(room, std::min(kLeastListHeight, listHeight), listHeight)});
}

void SettingPanel::DrawSwitch(BtnType btnType) {
  // The switches' numbers start at 1, the rows at 0.
  const Ref<Node> row = configPanel->Child(Number(btnType) - 1);
  const bool on = IsSwitchedOn(btnType);
  SetSprite(row, "btn", on ? OpenBg : CloseBg);
  SetText(row, "btn/Text", Tr(on ? "config_open_sound" : "config_mute"));
}

void SettingPanel::DrawLanguage() {
  const LocalizationType current = Game().localization->localizationType;
  SetText(node, "Panel/Language/Bar/tmp", std::string(LanguageName(current)));
  const Ref<Node> group = node->Find(kLanguageGroup);
  for (int i = 0; i < kLanguageCount; ++i) Show(group->Child(i), "show", i == Number(current));
  // Comes after the new name is written, since the sharing measures the words that stand in the
  // bar.
  ShareLanguageRow(*node->Find(kLanguageTitle), *node->Find(kLanguageBar), languageRowWidths);
}

void SettingPanel::OnButtonClick(BtnType btnType) {
  // A refused type makes no click sound either.
  if (!CheckValidata(btnType)) return;
  Game().sound->PlayClick();
  // Everything from `chs` upward is taken for a language, so a new button type must be placed
  // before it.
  if (btnType >= BtnType::chs)
    return ChooseLanguage(static_cast<LocalizationType>(Number(btnType) - Number(BtnType::chs)));
  // A link opens its page here and then falls to the default case below, which does nothing more.
  if (const std::optional<std::string> page = WebPageOf(btnType)) Application::Get().OpenUrl(*page);
  switch (btnType) {
    case BtnType::SfxToggle:
    case BtnType::BgmToggle: return ToggleVolume(btnType);
    case BtnType::Language: return Config_OpenLanguage(true);
    case BtnType::Exit: OpenConfigPanel(false); return onExit.Invoke();
    default: break;
  }
}

void SettingPanel::ToggleVolume(BtnType btnType) {
  // The earlier level is not remembered: a volume of 0.8 switched off and on again comes back as
  // 0.5.
  const float volume = IsSwitchedOn(btnType) ? 0 : kSwitchedOnVolume;
  if (btnType == BtnType::SfxToggle) {
    Game().sound->SetSfxVolume(volume);
  } else {
    Game().sound->SetBgmVolume(volume);
  }
  DrawSwitch(btnType);
}

void SettingPanel::ChooseLanguage(LocalizationType language) {
  Config_OpenLanguage(false);
  // The new language is stored before the redraw, the callback and the mail request, all of which
  // come after the change. Choosing the current language again only folds the list.
  if (std::exchange(Game().localization->localizationType, language) == language) return;
  DrawLanguage();
  changeLanguageCallback.Invoke();
  FetchMailAgain();
}

void SettingPanel::Config_OpenLanguage(bool open) {
  // Read before the list is switched, so that listeners hear only of real changes: folding a list
  // that is already folded tells them nothing.
  const bool shown = LanguagesShown();
  OpenDropDown(node->Find(kLanguageList), node->Find("Panel/downMask"), open);
  if (shown != open) languagesToggled.Invoke();
  if (!open) return;
  Refresh();
  ScrollLanguagesToTop();
}

/// The list opens at its top each time, wherever it was last left and whichever language was chosen: each language
/// then stands at the spot where the player saw it before, and a tap there chooses it again. The current language is
/// named on the bar above the list, and marked in it.
void SettingPanel::ScrollLanguagesToTop() { node->Find(kLanguageList)->Get<ScrollView>()->ScrollToTop(); }

}  // namespace quennet
