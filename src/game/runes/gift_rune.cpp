/*
 * Runs blessings and potions, whose texts, prices and arguments come from data rows. A blessing
 * reacts to fight events, changes the enemy's attack, or adds to damage and combo when triggered;
 * a potion does its work in `OnGet_Potion`. Uses are counted down in `count_use` when an effect
 * fires, while the blessing mostly leaves later, in `RuneCulEnd` or after a short delay, so that
 * scoring and animation can finish. `Break` is the common way out, and does nothing once the
 * blessing has left the run's list.
 */
#include "game/runes/gift_rune.h"

#include "base/format.h"
#include "base/json.h"
#include "engine/skeleton/skeleton.h"
#include "framework/tween/ease.h"
#include "game/battle/enemy_view.h"
#include "game/battle/hand.h"
#include "game/battle/rune_effects.h"
#include "game/data/game_data.h"
#include "game/data/static_config.h"
#include "game/runes/effects/play_context.h"
#include "game/runes/rune_bar.h"
#include "game/runes/rune_dispatch.h"
#include "game/runes/rune_views.h"
#include "game/shops/card_select.h"
#include "game/shops/rune_shop.h"

namespace quennet {
namespace {

constexpr int kBlessingPrice = 10;

/// The shop's roll, repeated when it gives a talisman; 0 when no accessory turns up.
int RollAccessory(GameMain& game, RuneRare rarity) {
  // The limit keeps a rarity that gives only talismans from holding the game in an endless loop.
  constexpr int kTries = 20;
  for (int i = 0; i < kTries; ++i) {
    const int id = game.runeShop->RollRandomRuneWithRare(rarity);
    // An id of 0 returns at once, before the table is asked for it.
    if (id == 0 || game.data->id2RuneDataDic[id]->equipType == Korund::RuneType::Artifact) return id;
  }
  return 0;
}

/// Replaces the first accessory by one of the next rarity, without dropping it.
void GildFirstAccessory(const PlayContext& play) {
  if (play.accessories.Empty()) return;
  GameMain& game = play.game;
  const RunePtr old = play.accessories[0];
  // A smaller number is rarer, so one step up is minus 1. `std::max` stops at 传说, and an accessory
  // of that rarity is exchanged for another roll of the same.
  const auto rarity = static_cast<RuneRare>(std::max(Number(old->Data().rare) - 1, Number(RuneRare::传说)));
  const int id = RollAccessory(game, rarity);
  // The list hasn't been touched yet, so after a failed roll the player keeps the old accessory.
  if (id == 0) return;

  const auto gilded = std::make_shared<Rune>(id, RuneType::通用饰品);
  play.accessories[0] = gilded;
  for (const RunePtr& rune : play.accessories) {
    // Accessories that mirror the replaced one would go on pointing at a rune outside the list.
    // The links are cut before the position event, so its listeners don't meet them.
    if (rune->ReflectRune() == old) rune->SetReflectRune(nullptr);
  }
  game.runes->TriRuneEvent(RuneEvent::改变饰品位置时);
  gilded->TriRuneEvent(RuneEvent::获得时);
  game.runeBar->RefreshRuneItem();
  play.Flash(gilded);
}

}  // namespace

using enum Blessing;

// The two kinds of row fill different fields: a potion keeps the default rarity, and a blessing
// has no hint key, a fixed price and a rate of 0.
GiftRuneData::GiftRuneData(const Json& row, bool potion) : Id(StaticConfig::readInt(row, "id")) {
  if (potion) {
    Name_key = Format("potion_{0}_name", Id);
    Desc_key = Format("potion_{0}_desc", Id);
    Hint_key = Format("potion_{0}_hint", Id);
    price = StaticConfig::readInt(row, "price");
    rate = StaticConfig::readInt(row, "rate");
  } else {
    Name_key = Format("giftRune_{0}_title", Id);
    Desc_key = Format("giftRune_{0}_desc", Id);
    Rare = StaticConfig::GetRare(StaticConfig::tryReadStringOrEmpty(row, "rare"));
    price = kBlessingPrice;
  }
  const Json& config = ReadConfig(row);
  if (config.contains("args")) Args = ReadArguments(config["args"]);
  if (config.contains("hint")) hintArgs = ReadArguments(config["hint"]);
  UseMax = StaticConfig::readInt(config, "useMax");
}

// `Data()` needs both `id` and `runeType`, so the uses are filled in here, after the members are
// set.
GiftRune::GiftRune(int id, RuneType kind) : id(id), runeType(kind) { count_use = Data().UseMax; }

// Needs five fields. "3#2#0.5#1#4" gives id 2, stack 0.5, charge 1 and 4 uses left. The order must
// match `ToSaveString`, which writes the last four; the kind isn't in the record and comes from
// the caller.
GiftRune::GiftRune(const List<std::string>& record, RuneType kind)
    : id(ParseInt(record[1])),
      stack_float(ParseFloat(record[2])),
      count_intVal(ParseInt(record[3])),
      count_use(ParseInt(record[4])),
      runeType(kind) {}

std::string GiftRune::ToSaveString() const {
  return Format("{0}#{1}#{2}#{3}", id, stack_float, count_intVal, count_use);
}

// Blessings and potions have separate tables, so an id means something only together with
// `runeType`.
const GiftRuneData& GiftRune::Data() const {
  return *(runeType == RuneType::药水 ? Game().data->id2PotionDic : Game().data->id2GiftRuneDic)[id];
}

int GiftRune::Int(int index) const { return ParseInt(Data().Args[index]); }

std::string GiftRune::Name() const { return Tr(Data().Name_key); }

std::string GiftRune::Desc() const { return Describe(Data().Desc_key, Data().Args); }

std::string GiftRune::Hint() const { return Describe(Data().Hint_key, Data().hintArgs); }

std::string GiftRune::Describe(const std::string& key, const List<std::string>& values) const {
  List<FormatArgument> texts;
  for (const std::string& value : values) texts.Add(GetInfoStr(value));
  return texts.Empty() ? Tr(key) : FormatList(Tr(key), texts);
}

// A value that matches no key is returned as it stands, which lets plain numbers pass through.
std::string GiftRune::GetInfoStr(const std::string& value) const {
  const RunState& run = *Game().run;
  if (value == "@stack") return ToText(stack_float);
  if (value.starts_with("@cardNum")) {
    const std::optional<int> cards = CountCards(value);
    return "<color=#d10000>" + (cards ? std::to_string(*cards) : "") + "</color>";
  }
  if (value == "@hpMax") return std::to_string(run.CharaHpMax());
  if (value == "@advance_card") return std::to_string(run.AdvanceCardNum());
  if (value == "@handCardMax") return std::to_string(run.HandCardsNum());
  if (value == "@changCard") return std::to_string(run.ChangeCardNumMax());
  if (value == "@useCardMax") return std::to_string(run.PreUseCardMax());
  return value;
}

void GiftRune::Flash() { Game().runeEffects->MakeGiftRuneGetEffectedVfx(shared_from_this()); }

bool GiftRune::Break() {
  const GiftRunePtr self = shared_from_this();
  if (!Game().run->nowGiftRuneList.Contains(self)) return false;
  Game().runeEffects->MakeGiftRuneBreakVfx(self);
  return true;
}

void GiftRune::BreakSoon() {
  // The captured pointer keeps the blessing alive until the delay is over, even if it leaves the
  // list sooner.
  PlayContext().After(1, [self = shared_from_this()] { self->Break(); });
}

void GiftRune::TriRuneEvent(RuneEvent event, const RuneEventArgs& args) {
  using enum RuneEvent;
  switch (event) {
    case 战斗开始: return OnStartFight();
    case 获得时:
      if (Is(ExtraHook)) Game().runeBar->RefreshRuneItem();
      return;
    case 出牌后: return AfterPlayCard();
    case 战斗结束: return OnFinishFight();
    case 抽完牌后: return AfterDrawCard(std::get<List<int>>(args));
    case 总伤害处理: return RuneCulEnd();
    default: return;
  }
}

// Asking has a cost: for a Ward, a call with a nonzero attack uses it up, so this can't serve as a
// preview. An attack of 0 leaves the Ward unspent.
int GiftRune::TriRuneCul(RuneCul cul, int value) {
  if (cul != RuneCul::敌人攻击力 || !Is(Ward) || value == 0) return value;
  Flash();
  BreakSoon();
  return 0;
}

void GiftRune::OnStartFight() {
  const PlayContext play;
  if (!Is(Doom) || !play.IsBossFight()) return;
  // The cut is measured from the maximum, not from the current health: a maximum of 1000 and an
  // argument of 30 leave 700. `std::exchange` hands back the old health for the bar's animation.
  const double before = std::exchange(play.run.enemyHp, play.run.enemyHpMax * (100 - Int(0)) / 100);
  Flash();
  play.game.enemy->EnemyHpBarShakeAndFlash(before, play.run.enemyHp, 1, EaseType::DecelerateStrongly);
  BreakSoon();
}

void GiftRune::AfterPlayCard() {
  if (!Is(MoonShovel) || !PlayContext().PairIs(PlayContext::phantom)) return;
  ++count_intVal;
  Game().runeBar->SwitchGiftRune(shared_from_this(), true);
}

bool GiftRune::BeforeDrawCard() {
  if (!Is(MoonShovel) || count_intVal == 0) return false;
  // Clears the whole charge for one use, so two phantom pairs before a refill still give one
  // special draw.
  count_intVal = 0;
  --count_use;
  Flash();
  Game().hand->DrawCardItemsUntilColor(PlayContext::purple, [self = shared_from_this()] {
    // Checked in the draw's callback: the shovel breaks after its last use, or else is switched
    // off until the next phantom pair.
    if (self->IsUseEnd()) {
      self->Break();
    } else {
      Game().runeBar->SwitchGiftRune(self, false);
    }
  });
  return true;
}

void GiftRune::AfterDrawCard(const List<int>& drawn) {
  switch (static_cast<Blessing>(id)) {
    case MorningDew:
      Flash();
      for (const int card : drawn) Game().cardSelect->SingleCardLvUp(card, 1);
      break;
    // An Omen is lost at a draw. One still held when the fight ends is turned into Doom by
    // `OnFinishFight`.
    case Omen: Break(); break;
    case Plenty:
      Game().hand->DrawCardItems(Int(0));
      Flash();
      BreakSoon();
      break;
    default: break;
  }
}

void GiftRune::OnFinishFight() {
  const PlayContext play;
  const GiftRunePtr self = shared_from_this();
  if (Is(Omen)) {
    if (const auto view = play.game.runeBar->GetGiftRuneUiItem(self)) view->icon->Play("Switch-1");
    play.After(1, [self] {
      // Doom is added only if the Omen was still in the list after the delay, so one Omen can't
      // turn into two.
      if (self->Break()) Game().runeBar->AddGiftRune(Number(Doom));
    });
  }
  if (Is(Fortune)) {
    play.game.runeEffects->MakeGiftRuneGetMoneyVfx(self, play.run.dungeonMoney);
    Break();
  }
}

void GiftRune::RuneCulEnd() {
  if (Is(CleansingFire)) {
    for (const int card : Game().run->card_played) Game().run->DeleteCard(card);
    Flash();
    --count_use;
  }
  // Blessings that spent their last use during scoring stay in the list until here. Might with one
  // use goes from 1 to 0 in `CulDamageBuff` and breaks now.
  if (IsUseEnd()) Break();
}

// Not repeatable without effect: a call can spend a use, pay money or heal.
RuneTriggerResult GiftRune::TriggerRune() { return RuneTriggerResult::Join(CulDamageBuff(), CulComboBuff()); }

CulReturn GiftRune::CulDamageBuff() {
  const PlayContext play;
  // The cast doesn't look at `runeType`, so this holds for blessings only; a potion's id would be
  // read as a blessing's.
  switch (static_cast<Blessing>(id)) {
    case Might: --count_use; [[fallthrough]];
    case StrongArm: return CulReturn::Add(static_cast<float>(Int(0)));
    case CoinFountain: play.game.runeEffects->MakeGiftRuneGetMoneyVfx(shared_from_this(), Int(0)); break;
    case HealingBreeze: play.Heal(Int(0)); break;
    // Repeats just the first scoring card, and nothing when all have been taken out of the pair.
    case DistantEcho: return play.scored.Empty() ? CulReturn() : CulReturn::Again({play.scored[0]}, 1);
    case Echo: --count_use; return CulReturn::Again(play.scored, 1);
    default: break;
  }
  return {};
}

CulReturn GiftRune::CulComboBuff() const {
  if (Is(RisingSun)) return CulReturn::Mul(ParseFloat(Data().Args[0]));
  return Is(SteadyRhythm) ? CulReturn::Add(static_cast<float>(Int(0))) : CulReturn();
}

CulReturn GiftRune::CulComboBuff_end() {
  if (!Is(Frenzy)) return {};
  --count_use;
  // Coming last, the factor also covers what accessories added: a combo of 4 plus 2, times 3, is
  // 18.
  return CulReturn::Mul(static_cast<float>(Int(0)));
}

void GiftRune::OnGet_Potion() {
  const PlayContext play;
  switch (static_cast<Potion>(id)) {
    case Potion::HeartTonic:
      // The maximum rises before the healing, so the healing is measured against the new limit.
      play.run.exPlayerHpMax_potion += Int(0);
      play.Heal(Int(0));
      break;
    case Potion::BoldBrew: ++play.run.ex_preUseCardMax_potion; break;
    case Potion::OctopusInk: ++play.run.ex_handCardsNum_potion; break;
    case Potion::FickleFizz: ++play.run.ex_changeCard_potion; break;
    case Potion::AcidFlask: play.game.cardSelect->OpenCardSelect(true, PowerUpType::减卡); break;
    case Potion::GildingElixir: GildFirstAccessory(play); break;
    case Potion::ShiftingDraught:
      for (const RunePtr& morph : play.Tagged(PlayContext::Tag::Morph)) morph->ResetAtInfoData(false);
      break;
  }
}

}  // namespace quennet
