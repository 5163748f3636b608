/*
 * Parses event text into plain values and runs none of it. EventData indexes a sheet's rows by id
 * and keeps their commands as raw text, until EventCommand::Parse splits one into a kind and an
 * argument. That argument is text again, which the constructors of the choice, the item and the
 * effect target take apart. A choice or item with too few parts goes to Fail, while an unknown
 * command just gives no result.
 */
#include "game/events/event_script.h"

#include "base/error.h"
#include "base/json.h"
#include "base/numbers.h"
#include "base/text.h"
#include "game/data/json_fields.h"

namespace quennet {
namespace {

struct Spelling {
  EventCommand::Kind kind;
  /// What a command starts with, and what may follow that before the argument.
  std::string_view prefix, sign;
};

using enum EventCommand::Kind;

/// In the order in which they are tried.
constexpr Spelling kSpellings[] = {
    {Chara, "@chara=", ""},
    {Bg, "@bg=", ""},
    {Btn1, "@btn1=", ""},
    {Btn2, "@btn2=", ""},
    {Btn3, "@btn3=", ""},
    {BlackFull, "@blackFull=", ""},
    {Name, "@name=", ""},
    {Item, "@item=", ""},
    {GetItem, "@getItem", ""},
    {AddLove, "@addLove", "="},
    {Sfx, "@sfx", "="},
    {Bgm, "@bgm", "="},
    {Amb, "@amb", "="},
    {Delay, "@delay", "="},
    {DialogBind, "@dialogBind", "="},
    {Go, "@go", "#"},
    {DialogActive, "@dialogActive", "="},
    {CharaActive, "@charaActive", "="},
    {BgShade, "@bgShade", "="},
    {Vfx, "@vfx", "="},
    {ObjVfx, "@objVfx", "="},
    {EndPlayCutScene, "@endPlayCutScene", "="},
    {SavePoint, "@savePoint", "="},
    {CamShake, "@camShake", "="},
    {Operate, "@operate", "="},
    {SpineEffect, "@spineEffect", "="},
    {MapEffect, "@mapEffect", "="},
    {CharaEffect, "@charaEffect", "="},
    {UnlockRune, "@unlockRune", "="},
};

}  // namespace

std::string EventData::SheetName(int eventId) { return fmt::format("Event_{}", eventId); }

// Row 3 of "Event_12" has the key "e_Event_12_3".
std::string EventData::TextKey(std::string_view sheetName, int row) { return fmt::format("e_{}_{}", sheetName, row); }

EventData::EventData(const Json& rows, std::string_view sheetName) {
  for (const Json& row : rows) {
    const int id = StaticConfig::readInt(row, "id");
    // The first row with an id wins; a repeat adds nothing to any of the three collections.
    if (datas.Contains(id)) continue;
    datas.Set(id, TextKey(sheetName, id));
    configs.Set(id, StaticConfig::readString(row, "config"));
    if (StaticConfig::readString(row, "desc").empty()) emptyDataIndex.Add(id);
  }
}

std::optional<EventCommand> EventCommand::Parse(std::string_view text) {
  for (const auto& [kind, prefix, sign] : kSpellings) {
    // The prefix alone decides the match, and the first one wins; the sign is just cut off with
    // it: "@sfx=door" gives Sfx and "door". A prefix that begins another must stand after it in
    // the table.
    if (text.starts_with(prefix)) return EventCommand{kind, Replace(text, fmt::format("{}{}", prefix, sign), "")};
  }
  return std::nullopt;
}

EventSelectBtnInfo::EventSelectBtnInfo(std::string_view definition) {
  const List<std::string> parts = Split(definition, '@');
  if (parts.Count() < 2) Fail("the choice \"{}\" has no action", definition);
  name = parts[0];
  const std::string& action = parts[1];
  if (action.starts_with("go")) {
    reqItemId = ParseInt(Replace(action, "go#", ""));
  } else if (action.starts_with("next")) {
    func = Func::继续;
    // Without a price reqNum stays 0, which CheckSatisfyReq lets pass with any money.
    if (!action.starts_with("next#money")) return;
    reqNum = ParseInt(Replace(action, "next#money#", ""));
    // The mark before the minus holds the price left to right in Arabic too, where it would read "4-".
    name += fmt::format("\r\n<sprite=6> \u200E-{}", reqNum);
  }
}

EventItem::EventItem(std::string_view text) {
  static constexpr std::pair<std::string_view, Kind> kPrefixes[] = {
      {"cardTag_", Kind::CardRune}, {"giftRune_", Kind::Blessing}, {"rune_", Kind::Rune}};
  const List<std::string> parts = Split(text, '#');
  if (parts.Count() < 2) Fail("the event item \"{}\" is not a count, '#' and a name", text);
  count = ParseInt(parts[0]);
  // No prefix here begins another, so at most one matches: "3#giftRune_27" gives count 3, Blessing
  // and id 27. An unlisted prefix leaves Unknown and id 0.
  for (const auto& [prefix, prefixKind] : kPrefixes) {
    if (!parts[1].starts_with(prefix)) continue;
    kind = prefixKind;
    id = ParseInt(parts[1].substr(prefix.size()));
  }
}

EventEffectTarget::EventEffectTarget(std::string_view argument) : name(argument) {
  if (argument.starts_with("bg=")) layer = Layer::Background;
  if (argument.starts_with("world=")) layer = Layer::World;
  // Cuts at the first '=' only: "bg=a=b" places "a=b" in the background, while a plain "a=b" keeps
  // its whole text in front.
  if (layer != Layer::Front) name = argument.substr(argument.find('=') + 1);
}

}  // namespace quennet
