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

// Shops.

// Collection.

// Shell.
#include "game/shell/ads_popwin.h"
#include "game/shell/image_inner_clip.h"
#include "game/shell/red_dots.h"
#include "game/shell/setting_panel.h"
#include "game/shell/widgets/effect_widgets.h"
#include "game/shell/widgets/layout_widgets.h"
#include "game/shell/widgets/time_remain.h"

// Online.

namespace quennet {

void RegisterGameComponents(ComponentTypes& types) {
  types.Add<GameMain>("GameMain");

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

  // Shops.

  // Collection.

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
}

}  // namespace quennet
