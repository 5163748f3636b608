/*
 * Runs the window for hero draws, from the tap on a button to the hand-over of the results to the
 * reveal. A draw checks the tickets, offers an exchange of souls if they fall short, locks input
 * and asks the server. The reply is granted and saved before the reveal plays, and the reveal's
 * confirm button opens this window again. The input lock spans that whole path: it is released by
 * a failure here or by the reveal when its grid opens.
 */
#include "game/collection/gacha/chara_gacha_panel.h"

#include "base/json.h"
#include "base/log.h"
#include "engine/scene/scene.h"
#include "framework/acting/npc_act_player.h"
#include "game/collection/gacha/chara_gacha_reveal.h"
#include "game/collection/gacha/soul_exchange.h"
#include "game/collection/items.h"
#include "game/collection/panel_kit.h"
#include "game/core/navigation.h"
#include "game/core/player_data.h"
#include "game/core/scene_roots.h"
#include "game/data/json_fields.h"
#include "game/map/status_bars.h"
#include "game/online/account/user_mgr.h"
#include "game/online/data/crystal_data.h"
#include "game/online/statistics/statistics_collector.h"

namespace quennet {

using UseWay = CrystalServerPlayerData::SummonHeroTicketUseWay;

// Ties a draw button to the number of its draws and to the way in which the server is told of
// them.
struct CharaGachaPanel::Pool {
  const char* button;
  /// Each draw costs one ticket.
  int draws;
  UseWay way;
};

namespace {

constexpr const char* kOnceButton = "GachaPanel/btns_panel/gacha_once";
constexpr const char* kFiveButton = "GachaPanel/btns_panel/gacha_fifth";
constexpr const char* kIntro = "GachaPanel/anime_bg";
constexpr const char* kPoolId = "1";
/// A hero comes with this draw since the last one at the latest.
constexpr int kPity = 80;

// Draw has locked input by the time this runs. Without the release the window would refuse both
// another draw and closing.
void OnDrawFailed(int code) {
  Game().roots->s_blockInput = false;
  ShowToast(Format("{0}: {1}", Tr("ui_logins_SyncConflict"), code));
}

}  // namespace

CharaGachaPanel::CharaGachaPanel(GameMain& game) : Topic(game) { Bind(root, "CharaGachaPanel"); }

// The header only declares CharaGachaReveal, and the unique_ptr needs the complete type to delete
// it, so the destructor is defined here.
CharaGachaPanel::~CharaGachaPanel() = default;

void CharaGachaPanel::OnInit() {
  OnClick(root, "GachaPanel/help", [] { Inform(Tr("ui_charaGacha_title"), Tr("ui_charaGacha_intro")); });
  OnClick(root, "GachaPanel/mat_item", [] { InformOfItem(Item::kHeroTicket); });
  OnClick(root, "GachaPanel/soul_item", [] { InformOfItem(Item::kSoul); });
  OnClick(root, "GachaPanel/btn_close", [this] { OpenCharaGacha(false); });
  WireDrawButton({kOnceButton, 1, UseWay::NewSummon_One});
  WireDrawButton({kFiveButton, 5, UseWay::NewSummon_Five});

  // The entrance is a chain: the intro's "c2" act starts the button for one draw, and that one
  // starts the button for five.
  const auto once = root->Get<NpcActPlayer>(kOnceButton);
  root->Find(kIntro)->Get<NpcActPlayer>("c2")->OnHandleInvoke = [once] { once->Action(); };
  once->OnHandleInvoke = [five = root->Get<NpcActPlayer>(kFiveButton)] { five->Action(); };

  // If the event cannot be created, an empty instance takes its place and the panel is set up all
  // the same.
  bgmSfx = Audio::Get().CreateInstance("event:/bgm/gacha").value_or(SoundInstance());
  reveal = std::make_unique<CharaGachaReveal>(game, root->Find("GachaAnime"), [this] {
    bgmSfx.SetPaused(false);
    OpenCharaGacha(true);
  });
}

void CharaGachaPanel::WireDrawButton(const Pool& pool) {
  SetText(root->Find(pool.button), "Image/count", std::to_string(pool.draws));
  // The pool is captured by value, because the caller passes a temporary that is gone before the
  // first tap.
  OnClick(root, pool.button,
          [this, pool] { YorvuUserMgr::HasLoggedIn() ? Draw(pool) : ShowToast(Tr("ui_hint_login")); });
}

void CharaGachaPanel::OpenCharaGacha(bool open) {
  if (!open) return Close();
  updateHint();
  StatisticsCollector::RecordEnterMenu(VT_GlobalStage::charaGacha);
  FitPanel(root);
  // After a reveal the root is still active, so it is not faded in again; showing GachaPanel,
  // which the draw had hidden, is enough.
  if (!root->IsActiveSelf()) FadeIn(root);
  Show(root, "GachaPanel");
  // Both buttons are cut back first, so that they wait for their turn in the chain that the
  // replayed intro starts.
  for (const char* button : {kOnceButton, kFiveButton}) CutAct(root->Find(button));
  ReplayAct(root->Find(kIntro));

  PlaySfx("event:/gacha/intf_intro");
  game.sound->Bgm_Pause(BgmType::ALL);
  bgmSfx.SetVolume(game.sound->volume_bgm);
  // Coming back from a reveal, the music has just been resumed and goes on from where it was.
  if (!bgmSfx.IsPlaying()) bgmSfx.Start();
  PlayTutorialOnce("Tutorial_MainCut_0_6", "MainCut_0_6");
}

void CharaGachaPanel::Close() {
  if (game.roots->s_blockInput) return;
  game.sound->Bgm_Resume(BgmType::MapBgm);
  PlaySfx("event:/gacha/intf_off");
  bgmSfx.Stop(SoundInstance::StopMode::Immediate);
  // The panel leaves the navigation stack when the fade has ended, not at the tap.
  FadeOut(root, [this] { game.navigation->PopUI(); });
}

void CharaGachaPanel::Draw(const Pool& pool) {
  if (game.roots->s_blockInput) return;
  // Five draws with 3 tickets lack 2, and the souls are then checked for those 2 alone. With 5 or
  // more tickets the result is zero or negative and the draw goes ahead.
  const int lackCount = pool.draws - game.playerData->GetItemNum(Item::kHeroTicket);
  if (lackCount > 0) {
    // Short of the souls that would buy the tickets too: the player hears so now, not after a trade he cannot make.
    if (!SoulsCover(lackCount)) return RefuseSoulExchange();
    return OfferSoulExchange(Item::kHeroTicket, lackCount, "ui_charagacha_hint",
                             [] { YorvuUserMgr::TrySyncPlayerSaveData(YorvuUserMgr::ForceSyncType::None, true); });
  }

  // Set before the request, so a second tap cannot send another one while the reply is on its way.
  game.roots->s_blockInput = true;
  if (SkipServerGacha) {
    // The price is taken here because no request is sent on this path.
    game.playerData->AddItem(Item::kHeroTicket, -pool.draws);
    return CharaGacha(List<int>::Filled(pool.draws, 0));
  }
  const auto onDrawn = [this](const Json& reply) {
    CharaGacha(CrystalServerPlayerData::SummonedCards(reply));
    ServerGetGahcaData();
  };
  ServerData<CrystalServerPlayerData>()->UseSummonHeroTicket(pool.way, onDrawn,
                                                             [](int code, const std::string&) { OnDrawFailed(code); });
}

// The results are saved together with their price, so quitting during the show loses nothing.
void CharaGachaPanel::CharaGacha(const List<int>& ids) {
  // The grant checks the ids before it gives anything, so an empty or unknown result changes
  // nothing in the profile and ends as a failed draw.
  std::optional<CharaDraw> draw = GrantCharaDraw(game, ids);
  if (!draw) return OnDrawFailed(kClientFailure);
  game.playerData->SaveAllToLocal();
  game.statusBars->RefreshMainTownUpBarContent();

  // Paused and not stopped, so that the reveal's confirm callback can let it go on.
  bgmSfx.SetPaused(true);
  Show(root, "GachaPanel", false);
  reveal->Play(std::move(*draw));
}

void CharaGachaPanel::ServerGetGahcaData() {
  const auto onFailure = [this](int code, const std::string& message) {
    Log::Info("GetSummonDatas Fail err:{} msg:{}", code, message);
    // A negative count makes updateHint hide the hint.
    gachaRemain = -1;
  };
  const auto read = [this](const Json& reply) {
    Log::Info("GetSummonDatas Success res:{}", JsonText(reply));
    const Json& data = reply.at("gachaData");
    // With 130 draws in total and the last hero at draw 100, 30 have passed since and 50 remain.
    // The difference is taken in 64 bits, so it cannot overflow whatever two ints the reply holds.
    const int64_t sinceLastHero =
        int64_t{StaticConfig::readInt(data, "totalDraw")} - StaticConfig::readInt(data, "lastAHitDraw");
    gachaRemain = static_cast<int>(kPity - sinceLastHero);
  };
  ServerData<CrystalServerPlayerData>()->GetSummonGachaDatas(
      kPoolId, true,
      ReadThen(
          read, [this](const Json&) { updateHint(); }, onFailure),
      onFailure);
}

void CharaGachaPanel::updateHint() {
  SetText(Show(root, "GachaPanel/hint", gachaRemain >= 0), "tmp", Tr("ui_hint_gachas", gachaRemain));
}

}  // namespace quennet
