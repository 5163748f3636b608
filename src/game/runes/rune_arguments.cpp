// The grammar of a definition's arguments.
#include <muParser.h>

#include <cmath>

#include "base/format.h"
#include "base/numbers.h"
#include "base/text.h"
#include "game/core/game_main.h"
#include "game/core/run_state.h"
#include "game/data/card_types.h"
#include "game/data/game_data.h"
#include "game/data/static_config.h"
#include "game/runes/rune.h"

namespace quennet {
namespace {

using StaticConfig::GetNameStr;

// Evaluates a finished formula; any name in it other than muParser's own must be defined here.
std::string Evaluate(const std::string& expression) {
  try {
    mu::Parser parser;
    // The unary plus turns the lambda into a plain function pointer, the form that muParser takes.
    parser.DefineFun(
        "floor", +[](double value) { return std::floor(value); });
    parser.SetExpr(expression);
    // muParser reports syntax errors on evaluation, so `Eval` has to be inside the `try` as well.
    return ToText(parser.Eval());
  } catch (const mu::Parser::exception_type& error) {
    Fail("cannot evaluate \"{}\": {}", expression, error.GetMsg());
  }
}

// `form` is the last character of the key. With '%' a stack of 0.25 reads "25%"; with 'E' or 'W'
// the float holds the number of an element or weapon; any other ending gives the bare number.
std::string StackText(float stack, char form) {
  switch (form) {
    case '%': return Format("{0}%", RoundToInt(stack * 100));
    case 'E': {
      const auto element = static_cast<CardElementType>(TruncateToInt(stack));
      return StaticConfig::GetElementIcon(element) + GetNameStr(element);
    }
    case 'W': return GetNameStr(static_cast<CardWeaponType>(TruncateToInt(stack)));
    default: return ToText(stack);
  }
}

// Puts the rolled condition into words. A negative count is one not rolled yet, which shows a
// general text for "random" in place of a name.
std::string ConditionText(const Rune& rune, char form) {
  const int value = rune.count_intVal;
  const auto bracketed = [value](const char* unrolledKey, const std::string& name) {
    return "[" + (value < 0 ? Tr(unrolledKey) : name) + "]";
  };
  const auto weapon = static_cast<CardWeaponType>(value);
  switch (form) {
    case 'S':
      return value < 0 ? bracketed("rune_random_pair", "") : StaticConfig::GetNameStrWithIcon2(rune.RolledPairType());
    case 'E':
      return bracketed("rune_random_ele", StaticConfig::GetElementNameWithIcon(static_cast<CardElementType>(value)));
    case 'W': return bracketed("rune_random_weapon", StaticConfig::GetWeaponIcon(weapon) + GetNameStr(weapon));
    // Undoes the packing of `RollCondition`: 23 is element 2 with weapon 3.
    case 'P':
      return bracketed("rune_random_ew",
                       GetNameStr(static_cast<CardElementType>(value / 10), static_cast<CardWeaponType>(value % 10)));
    default: return std::to_string(value);
  }
}

// The words must be tested before the number is parsed. "@rune_empty" gives the free slots,
// "@rune_num" the held accessories, "@rune_skill_12" the character skill 12 and "@rune_12" the
// accessory 12. The last two set only the definition and leave the text empty.
RuneArgument OtherRune(const List<std::string>& parts) {
  const GameMain& game = Game();
  const int held = game.run->nowRuneList.Count();
  if (parts[1] == "empty") return {std::to_string(game.run->RuneAountMax() - held)};
  if (parts[1] == "num") return {std::to_string(held)};
  if (parts[1] == "skill") return {.rune = game.data->id2CharaSkillDic[ParseInt(parts[2])].get()};
  return {.rune = game.data->id2RuneDataDic[ParseInt(parts[1])].get()};
}

/// The keys that are whole numbers of the run; 0 for an unknown one.
int RunNumber(const std::string& key) {
  const RunState& run = *Game().run;
  if (key.starts_with("@change")) {
    // A key that ends in "Num" reads the run's current number; other "@change" keys read the
    // chapter's total.
    return key.ends_with("Num") ? run.changeCardNum : run.totalValDic.GetOr(TotalVal::当前章节换牌数量);
  }
  if (key == "@money") return run.dungeonMoney;
  if (key == "@advance_card") return run.AdvanceCardNum();
  if (key.starts_with("@cardNum")) return CountCards(key).value_or(0);
  if (key == "@allRunePrice") return run.AllRuneSellPriceSum();
  if (key.starts_with("@lvC")) return RunState::MaxCardLv();
  if (key.starts_with("@rareNum")) {
    return run.nowRuneList.CountIf([](const RunePtr& rune) { return rune->Data().rare == RuneRare::稀有; });
  }
  return 0;
}

// The "Base" keys read the turns in the definition, the others this rune's own state, which may
// have moved on since. An unknown key gives "0".
std::string StateText(const Rune& rune, const std::string& key) {
  const RuneState& state = rune.runeState;
  if (key == "@rs_dmg") return std::to_string(state.ex_dmg);
  if (key == "@rs_combo") return ToText(state.ex_combo);
  if (key == "@rs_comboMul") return ToText(state.ex_comboMul);
  if (key == "@rs_turnBaseE") return std::to_string(rune.Data().runeState.enableTurn);
  if (key == "@rs_turnE") return std::to_string(state.enableTurn);
  if (key == "@rs_turnAllE") return std::to_string(state.enableTurnAll);
  if (key == "@rs_turnBaseD") return std::to_string(rune.Data().runeState.disableTurn);
  if (key == "@rs_turnD") return std::to_string(state.disableTurn);
  if (key == "@rs_turnAllD") return std::to_string(state.disableTurnAll);
  return "0";
}

}  // namespace

// The part after the underscore selects: "deck", "all", or "e" and one digit for an element, so
// "@cardNum_e3" counts the deck's cards of element 3. Anything else gives no value, which
// `RunNumber` turns into 0.
std::optional<int> CountCards(std::string_view key) {
  const RunState& run = *Game().run;
  const std::string which = Split(key, '_')[1];
  if (which == "deck") return run.card_deck.Count();
  if (which == "all") return run.card_all.Count();
  if (!which.starts_with('e')) return std::nullopt;
  return run.GetCardNumInDeckWithElement(static_cast<CardElementType>(ParseInt(which.substr(1, 1))));
}

RuneArgument Rune::GetInfoData(const std::string& argument, int plusLv) const {
  if (argument.starts_with('@')) return GetAtInfo(argument, plusLv);
  if (argument.starts_with('#')) return {GetCulInfo(argument)};
  if (argument.starts_with('%')) return {Format("{0}%", GetPercentData(argument))};
  return {argument};
}

// Tries the keys by prefix and leaves the rest to `RunNumber`. `plusLv` matters only for "@raise":
// at level 3 with 1 added, the text is that of level 4.
RuneArgument Rune::GetAtInfo(const std::string& key, int plusLv) const {
  if (key.starts_with("@stack_float")) return {StackText(stack_floatVal, key.back())};
  if (key.starts_with("@intVal")) return {ConditionText(*this, key.back())};
  if (key.starts_with("@rune")) return OtherRune(Split(key, '_'));
  if (key.starts_with("@cardRune"))
    return {.cardRune = Game().data->id2CardRuneDic[ParseInt(Split(key, '_')[1])].get()};
  if (key.starts_with("@pair")) return {GetNameStr(Game().run->UseMostPairType())};
  if (key.starts_with("@baseFloat")) return {ToText(Data().baseFloat)};
  if (key.starts_with("@baseInt")) return {std::to_string(Data().baseInt)};
  if (key.starts_with("@raise")) return {StatText(id, level + plusLv, key)};
  if (key.starts_with("@rs_")) return {StateText(*this, key)};
  return {std::to_string(RunNumber(key))};
}

// Looks up the formula without its leading '#', then splits it at each '#' and replaces the pieces
// that start with '@' by their live text. With a stack of 1.5, "@stack_float#*2+1" becomes
// "1.5*2+1", which is 4. Live keys used here must therefore give bare numbers, not names or icons.
std::string Rune::GetCulInfo(const std::string& key) const {
  std::string expression;
  for (const std::string& piece : Split(Data().otherJson[key.substr(1)], '#')) {
    expression += piece.starts_with('@') ? GetAtInfo(piece).text : piece;
  }
  return Evaluate(expression);
}

int Rune::GetPercentData(const std::string& text) const {
  const bool isLive = text.starts_with('@');
  const float number = ParseFloat(Replace(isLive ? GetAtInfo(text).text : text, "%", ""));
  // A live value is already in percent, a written one is a fraction: "%0.3" becomes 30, and a live
  // "30%" stays 30.
  int percent = RoundToInt(isLive ? number : number * 100);
  // Each accessory works on the result of the one before it, in bar order. The clamp comes after
  // the loop, so a value may pass 100 on the way and be lowered again.
  for (const RunePtr& accessory : Game().run->nowRuneList) percent = accessory->CulPercent(percent);
  return std::clamp(percent, 0, 100);
}

// Runes other than the clover hand the value back unchanged, so the caller can ask all of them.
int Rune::CulPercent(int value) const {
  return Is(Accessory::LuckyClover) ? CulReturn(Data().args[0], *this).CulInt(value) : value;
}

}  // namespace quennet
