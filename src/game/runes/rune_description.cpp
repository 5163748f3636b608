// A rune's text, with its arguments as the player reads them.
#include "base/format.h"
#include "base/numbers.h"
#include "game/data/local_string.h"
#include "game/data/localization.h"
#include "game/runes/card_rune.h"
#include "game/runes/rune.h"

namespace quennet {
namespace {

std::string Highlighted(const std::string& text) { return "<color=#d10000>" + text + "</color>"; }

std::string AsRuneName(const std::string& text) { return "<style=rune>" + text + "</style>"; }

/// A number with at most one decimal, or two where one would show a small amount as none; any other text as it is.
std::string Shortened(const std::string& text) {
  const std::optional<float> number = TryParseFloat(text);
  if (!number) return text;
  const int64_t tenths = TruncateToInt64(Round(*number * 10));
  if (tenths == 0 && *number != 0) {
    const int64_t hundredths = TruncateToInt64(Round(*number * 100));
    return hundredths == 0 ? text : Format("{0}0.0{1}", hundredths < 0 ? "-" : "", std::abs(hundredths));
  }
  if (tenths % 10 == 0) return std::to_string(tenths / 10);
  return Format("{0}{1}.{2}", tenths < 0 ? "-" : "", std::abs(tenths / 10), std::abs(tenths % 10));
}

/// The factor that a rune would multiply the combo by now. A Melting Candle takes its first factor when it is got, so
/// until then it shows that one; a factor still to be gained leaves the combo as it is.
std::string ShownFactor(const Rune& rune) {
  const float kept = rune.runeState.ex_comboMul;
  if (kept > 0) return Shortened(ToText(kept));
  if (rune.Is(Accessory::MeltingCandle)) return Shortened(ToText(CulReturn(rune.Data().args[0], rune).val));
  return "1";
}

}  // namespace

std::string Rune::Desc() const {
  try {
    return FormatDescription(0) + (Data().IsReflect ? GetReflectStr() : "");
  } catch (const std::exception&) {
    return Format("<color=#ff0000>ERROR-{0}</color>\r\n", id) + Tr(Data().desc);
  }
}

std::string Rune::Desc_NextLevel(int plusLv) const {
  try {
    return FormatDescription(plusLv);
  } catch (const std::exception&) {
    return "<color=#ff0000>ERROR</color>\r\n" + Tr(Data().desc);
  }
}

std::string Rune::FormatDescription(int plusLv) const {
  const RuneData& data = Data();
  if (data.args.Empty()) return Tr(data.desc);
  const SpeakingAsText speaking(data.desc);
  List<FormatArgument> texts;
  for (const std::string& argument : data.args) texts.Add(GetInfoDataStr(argument, plusLv));
  return FormatList(Tr(data.desc), texts);
}

std::string Rune::GetReflectStr() const {
  std::string copied;
  for (const RunePtr& link : CopyChain()) copied += "\r\n\r\n" + link->Desc_Ori();
  return copied.empty() ? "" : "<color=#969696>" + copied + "</color>";
}

std::string Rune::GetInfoDataStr(const std::string& argument, int plusLv) const {
  if (argument == "@rs_comboMul") return ShownFactor(*this);
  if (argument.starts_with('@')) {
    const RuneArgument value = GetAtInfo(argument, plusLv);
    if (value.rune) return AsRuneName(Tr(value.rune->title));
    // The name and its text as the language joins them: "Arrowhead: Its card counts…", never "Arrowhead-Its".
    if (value.cardRune)
      return AsRuneName(Tr("cardRune_withText", Tr(value.cardRune->title), CardRune(value.cardRune->id).Desc()));
    return Shortened(value.text);
  }
  if (argument.starts_with('#')) {
    const std::string number = GetCulInfo(argument);
    return Highlighted((argument.ends_with("culMul") ? "x" : ParseFloat(number) >= 0 ? "+" : "") + number);
  }
  if (argument.starts_with('%')) return Highlighted(Format("+{0}%", GetPercentData(argument)));
  // The text has its own sign or multiplication mark.
  const bool isMarked = argument.starts_with('+') || argument.starts_with('-') || argument.starts_with('x');
  return Shortened(isMarked ? argument.substr(1) : argument);
}

}  // namespace quennet
