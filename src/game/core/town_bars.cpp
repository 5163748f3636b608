/*
 * Finds the town bar's skeleton, texts and image once, in the constructor, and keeps them in
 * public fields; nothing here changes what they show. Init then attaches the handlers and needs
 * `game.roots` to be set. The handlers reach other topics through `game` only when tapped, so
 * topics made after TownBars are within reach.
 */
#include "game/core/town_bars.h"

#include "engine/scene/scene.h"
#include "engine/skeleton/skeleton.h"
#include "engine/text/text.h"
#include "engine/ui/image.h"
#include "game/collection/heroes/chara_detail.h"
#include "game/collection/items.h"
#include "game/collection/panel_kit.h"
#include "game/core/game_main.h"
#include "game/core/navigation.h"
#include "game/core/player_data.h"
#include "game/core/scene_roots.h"
#include "game/core/sound.h"
#include "game/core/ui_helpers.h"
#include "game/shell/achieve_panel.h"

namespace quennet {

TownBars::TownBars(GameMain& game) : Topic(game) {
  Ref<Node> town;
  Bind(town, "mainTownCtn");
  mainTownCtn_upBar = town->Find("upBar");

  const Ref<Node> content = mainTownCtn_upBar->Find("ctn_up");
  mainTownCtn_charaSpine = content->Get<Skeleton>("portrait/spine");
  mainTownCtn_userLv_tmp = content->Get<Text>("mid/expBar/expIcon/lvlTmp");
  mainTownCtn_userExp_tmp = content->Get<Text>("mid/expBar/expTmp");
  mainTownCtn_userExp_bar = content->Get<Image>("mid/expBar/expFg");
}

void TownBars::Init() {
  const Ref<Node> town = game.roots->mainTownCtn;
  OnTap(town, "upBar/btns/btn_longQuest", [this] { game.navigation->OpenTargetUI(UIType::DailyTask); });
  OnTap(town, "upBar/btns/btn_achieve", [this] { game.achievePanel->OpenAchieve(true); });
  const Ref<Node> counters = town->Find("upBar/ctn_up/mid/resBar");
  // Each handler copies its `item`, because the pairs are gone once the loop ends: a tap on "resL"
  // informs of kHeroTicket.
  for (const auto& [counter, item] : {std::pair{"resDiamond", Item::kDiamond},
                                      {"resL", Item::kHeroTicket},
                                      {"resDust", Item::kRuneMaterial},
                                      {"resR", Item::kSoul}}) {
    OnTap(counters, counter, [item] { InformOfItem(item); });
  }
  // OnTap would bounce and click before the check below. With OnClick, a tap does nothing while
  // CharaOpen() is false.
  OnClick(town, "upBar/ctn_up/portrait", [this, town] {
    if (!game.playerData->CharaOpen()) return;
    PressBounce(town->Find("upBar/ctn_up/portrait"));
    game.sound->PlayClick();
    game.charaDetail->OpenCharaDetailV2(true);
  });
  // The screen fit scales this button, so its content bounces instead.
  OnClick(town, "upBar/btns/btn_quest", [this, town] {
    // `Child(0)` is that content, so it has to stay the node's first child.
    PressBounce(town->Find("upBar/btns/btn_quest")->Child(0));
    game.navigation->OpenTargetUI(UIType::SevenDaysTask);
  });
}

}  // namespace quennet
