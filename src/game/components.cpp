/*
 * Ties the component names written in scene files to the C++ classes that stand behind them. One
 * function fills the table it is given: GameMain first, then the framework's set, then the game's
 * classes grouped by area. It keeps no state of its own, and each call hands the table one class
 * and one name. The includes follow the same grouping, since a class has to be declared through
 * one of them before it can be registered.
 */
#include "game/components.h"

#include "engine/scene/scene.h"
#include "framework/components.h"
#include "game/core/game_main.h"

// Core and data.
#include "game/data/local_tmp.h"

// Battle.
#include "game/battle/card_widgets.h"

// Runes.
#include "game/runes/rune_views.h"

// Map and events.
#include "game/events/common_event_panel.h"

// Editor.
#include "game/editor/editor_assets.h"
#include "game/editor/map_edit.h"

// Collection.
#include "game/collection/first_versions/point_rune_tree.h"

// Shell.
#include "game/shell/ads_popwin.h"
#include "game/shell/image_inner_clip.h"
#include "game/shell/red_dots.h"
#include "game/shell/setting_panel.h"
#include "game/shell/widgets/effect_widgets.h"
#include "game/shell/widgets/layout_widgets.h"
#include "game/shell/widgets/time_remain.h"

// Online.
#include "game/online/account/count_down_popout.h"
#include "game/online/account/sync_choice_panel.h"
#include "game/online/account/title_login_panel.h"
#include "game/online/account/user_data_panel.h"
#include "game/online/mail/mail_item.h"
#include "game/online/mail/mail_panel.h"
#include "game/online/rank/rank_panel.h"
#include "game/online/rank/rank_views.h"
#include "game/online/sdk/test_sdk.h"

namespace quennet {

// A new component needs two changes here: the header that declares it and an Add line in its
// group. The string is what a scene file has to write, so it must stay as it is when the class is
// renamed or moved, or the scenes that use it no longer match.
void RegisterGameComponents(ComponentTypes& types) {
  types.Add<GameMain>("GameMain");

  // The framework writes into the same table, so both sets share one space of names and a caller
  // needs just this call.
  RegisterFrameworkComponents(types);

  // Core and data.
  types.Add<LocalSprite>("LocalSprite");
  types.Add<LocalTmp>("LocalTmp");

  // Battle.
  types.Add<CardBtn>("CardBtn");
  types.Add<CardRunesContainer>("CardRunesContainer");

  // Runes.
  types.Add<RuneBtn>("RuneBtn");

  // Map and events.
  types.Add<CommonEventPanel>("CommonEventPanel");
  types.Add<CommonEventTemplate_1>("CommonEventTemplate_1");

  // Editor.
  types.Add<MapEdit>("MapEdit");
  // The name leaves out the namespace, so it must differ from the other components' names,
  // whatever namespace they come from.
  types.Add<TarrowbyEditor::CombatSceneBrush>("CombatSceneBrush");

  // Collection.
  types.Add<RuneTreeItemUi>("RuneTreeItemUi");

  // Shell.
  types.Add<AdsPopwin>("AdsPopwin");
  types.Add<AuthFitSize>("AuthFitSize");
  types.Add<AutoDestory>("AutoDestory");
  types.Add<AutoLineBreak>("AutoLineBreak");
  types.Add<BattleDebugConfigUguiTgl>("BattleDebugConfigUguiTgl");
  types.Add<FullScreenFit>("FullScreenFit");
  types.Add<ImageInnerClip>("ImageInnerClip");
  types.Add<OutLineSeter>("OutLineSeter");
  types.Add<ScrollContentFit>("ScrollContentFit");
  types.Add<SettingPanel>("SettingPanel");
  types.Add<SfxOneShot>("SfxOneShot");
  types.Add<SizeFitImg>("SizeFitImg");
  types.Add<SyncServerCrystalData>("SyncServerCrystalData");
  types.Add<SyncServerMailRedDotData>("SyncServerMailRedDotData");
  types.Add<TestServer>("TestServer");
  types.Add<TimeRemain>("TimeRemain");
  types.Add<ToastMotion>("ToastMotion");
  types.Add<UI_NotificationHolder>("UI_NotificationHolder");
  types.Add<UVscroll>("UVscroll");
  types.Add<Vfx_EventGetRune>("Vfx_EventGetRune");
  types.Add<Vfx_FitScale>("Vfx_FitScale");
  types.Add<Visual_SpriteCtrl>("Visual_SpriteCtrl");

  // Online.
  types.Add<CountDownPopout>("CountDownPopout");
  types.Add<MailItem>("MailItem");
  types.Add<MailPanel>("MailPanel");
  types.Add<RankInfoPanel>("RankInfoPanel");
  types.Add<RankItem>("RankItem");
  types.Add<RankPanel>("RankPanel");
  types.Add<SyncChoicePanel>("SyncChoicePanel");
  types.Add<TestSDK>("TestSDK");
  types.Add<Title_LoginPanel>("Title_LoginPanel");
  types.Add<YorvuUserDataPanel>("YorvuUserDataPanel");
  types.Add<YorvuUserProfile>("YorvuUserProfile");
}

}  // namespace quennet
