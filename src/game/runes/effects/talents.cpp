// What talent-tree runes do: when the run is built, when a stage starts, and for each scored card.
#include "game/map/map_config.h"
#include "game/map/map_hero.h"
#include "game/runes/effects/play_context.h"

namespace quennet {
namespace {

using enum Talent;

/// The order of the thorns and of the blooms.
constexpr PairsType kPairOrder[] = {PlayContext::single,  PlayContext::sameElement, PlayContext::sameWeapon,
                                    PlayContext::phantom, PlayContext::quadruple,   PlayContext::grand};

/// Talents come in families with one member for each weapon, element, pair type or rarity. This is the rune's place
/// in the family from `first` to `last`, as a `Kind`; nothing when it is no member.
template <class Kind = int>
std::optional<Kind> Member(const Rune& rune, Talent first, Talent last) {
  if (rune.id < Number(first) || rune.id > Number(last)) return std::nullopt;
  return static_cast<Kind>(rune.id - Number(first));
}

bool AddsDamage(const RuneContext& play, int card) {
  const Rune& rune = *play.self;
  if (const auto weapon = Member<CardWeaponType>(rune, SpikeRoot, RoundRoot)) return play.Is(card, *weapon);
  if (const auto element = Member<CardElementType>(rune, RedSap, PinkSap)) return play.Is(card, *element);
  if (const auto place = Member(rune, LoneThorn, GrandThorn)) return play.PairIs(kPairOrder[*place]);
  return rune.id == Number(Heartwood);
}

/// The rarest of the acorns counts.
void PromiseRune(RunState& run, int rarity) {
  const std::string promised = run.GetBlackBoard(Rune::Key_GetRuneOnStart);
  if (promised.empty() || ParseInt(promised) > rarity)
    run.SetBlackBoard(Rune::Key_GetRuneOnStart, std::to_string(rarity));
}

void OnStartStage_Tree(const Rune& rune) {
  const PlayContext play;
  RunState& run = play.run;
  if (rune.id == Number(TreetopPerch)) {
    play.game.mapConfig->LightUpFromPoint(play.game.mapHero->path_playerNowPoint, ++run.charaSighDistance);
  } else if (const auto grade = Member(rune, PlainAcorn, StarAcorn)) {
    PromiseRune(run, Number(RuneRare::普通) - *grade);
  } else if (const auto added = Member<CardElementType>(rune, RedBud, PinkBud)) {
    run.AddNewCard(*added, RunState::RandomWeapon(), false);
  } else if (const auto shed = Member<CardElementType>(rune, RedLeafFall, PinkLeafFall)) {
    if (play.Any(play.deck, *shed)) run.DeleteCard(play.Pick(play.Of(play.deck, *shed)));
  } else if (Member(rune, PlumHarvest, PeachHarvest)) {
    const CardElementType fruit = rune.id == Number(PlumHarvest) ? play.purple : play.pink;
    for (int i = 0; i < 2 * play.kWeapons; ++i) run.AddNewCard(fruit, static_cast<CardWeaponType>(i / 2), false);
  }
}

}  // namespace

void Rune::OnGet_Tree() {
  if (id == Number(ThickBark)) Game().run->exPlayerHpMax_runeTree += ParseInt(Data().args[0]);
}

void Rune::TriRuneEvent_Tree(RuneEvent event, const RuneEventArgs&) {
  if (event == RuneEvent::关卡地图构建完成时) OnStartStage_Tree(*this);
}

RuneTriggerResult Rune::RuneTriggerCard_Tree(int cardId, bool /*isCardActive*/, bool /*isRecul*/) {
  const RuneContext play(*this);
  if (AddsDamage(play, cardId)) return {.damage = CulReturn::Add(play.Float(0))};
  const auto bloom = Member(*this, LoneBloom, GrandBloom);
  if (bloom && play.run.UseMostPairType() == kPairOrder[*bloom]) return {.combo = CulReturn::Add(play.Float(0))};
  return {};
}

}  // namespace quennet
