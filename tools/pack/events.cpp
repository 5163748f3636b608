// Checks the commands of the story events, and packs their rows. What the rows say is packed with the texts.
#include "base/error.h"
#include "base/numbers.h"
#include "base/text.h"
#include "framework/resources/assets_path.h"
#include "game/events/event_script.h"
#include "pack/event_source.h"
#include "pack/sheets.h"
#include "pack/steps.h"

namespace quennet {
namespace {

using Kind = EventCommand::Kind;

// Whole words are compared: with the choices "0 1", "1" passes and "01" fails.
void RequireOneOf(const std::string& word, std::string_view choices) {
  if (!Words(choices).Contains(word)) Fail("expected one of: {}", choices);
}

// Checks one event. An instance serves a single event, since `declaresItem` carries over from row
// to row, and it keeps references, so the packer and the event must outlive it.
class EventCheck {
 public:
  EventCheck(Packer& packer, const EventSource& event) : packer(packer), event(event) {}

  // Each line runs in an `At` of its own, so a mistake is reported at that line's place and the
  // remaining lines are still checked. A row's config lines come before its text, so an item
  // declared in the config counts for the text of the same row.
  void Run() {
    packer.At(event.place, [&] { RequireStart(0); });
    for (const auto& entry : event.rows) {
      const EventRowSource& row = entry.second;
      for (const SourceLine& line : row.config) packer.At(line.place, [&] { CheckConfigLine(line); });
      packer.At(row.line.place, [&] { CheckRowText(row.line); });
    }
  }

 private:
  // Callers never see a missing command: text that does not parse ends the check of its line here.
  static EventCommand Parse(const std::string& text) {
    const std::optional<EventCommand> command = EventCommand::Parse(text);
    if (!command) Fail("{} is not a command", text);
    return *command;
  }

  // Unlike a row's text, a config line has no other reading than as a command, so it goes to
  // `Parse` even without a leading '@'.
  void CheckConfigLine(const SourceLine& line) {
    const EventCommand command = Parse(line.text);
    // Config lines are not translated, and run in the middle of a row, where the script can neither wait nor jump.
    if (command.IsButton() || command.kind == Kind::Name || command.kind == Kind::Go || command.kind == Kind::Delay) {
      Fail("this command needs a row of its own");
    }
    CheckCommand(command, line.place);
  }

  // Text that starts with '@' is a command as a whole. Any other text is dialogue, which may name
  // the current item inside a sentence and then needs one declared before it. The empty text of a
  // row that only has config lines passes both tests.
  void CheckRowText(const SourceLine& line) {
    if (line.text.starts_with('@')) return CheckCommand(Parse(line.text), line.place);
    if (Contains(line.text, "@Item") || Contains(line.text, "@DescItem")) RequireItem();
  }

  // Each kind decides what its argument must be: a resource, a word from a fixed list, a number,
  // or a row that exists. There is no default case, so a kind that is not listed here would pass
  // unchecked.
  void CheckCommand(const EventCommand& command, const Place& place) {
    const std::string& argument = command.argument;
    switch (command.kind) {
      case Kind::Chara: return packer.RequireBundle(ResourceKind::Sprite, "EventCharacter_" + argument, place);
      case Kind::Bg: return packer.RequireBundle(ResourceKind::Sprite, "EventBG_" + argument, place);
      case Kind::Btn1:
      case Kind::Btn2:
      case Kind::Btn3: return CheckButton(argument);
      case Kind::BlackFull:
      case Kind::DialogActive:
      case Kind::CharaActive:
      case Kind::BgShade: return RequireOneOf(argument, "0 1");
      case Kind::Item: return CheckItem(EventItem(argument));
      case Kind::GetItem: return RequireItem();
      // The number itself is not needed; the call is made because it fails on text that is not
      // one.
      case Kind::AddLove: ParseInt(argument); return;
      case Kind::Delay:
      case Kind::CamShake: ParseFloat(argument); return;
      case Kind::Sfx:
      case Kind::Bgm:
      case Kind::Amb:
        // A sound command may come without an argument; only a named sound has to exist.
        if (!argument.empty()) packer.Require(ResourceKind::Sound, argument, place);
        return;
      case Kind::Go: return RequireJump(ParseInt(argument));
      case Kind::Vfx: return CheckAnimation(EventEffectTarget(argument).name, place);
      case Kind::ObjVfx: return CheckObject(EventEffectTarget(argument).name, place);
      case Kind::EndPlayCutScene: return CheckEndAction(argument, place);
      // "temp$5" and "5" both stand for row 5, which must be fit to start from: rows 5 and 6 have
      // to exist.
      case Kind::SavePoint: return RequireStart(ParseInt(Replace(argument, "temp$", "")));
      case Kind::Operate: return RequireOneOf(argument, "return giftPanel showFightUIThenDrawCards");
      case Kind::SpineEffect:
        return RequireOneOf(argument, "showGold showBlood showSword showLight showLight2 purpleLight closeEffect");
      case Kind::MapEffect: return RequireOneOf(argument, "hideButter");
      case Kind::CharaEffect:
        return RequireOneOf(argument,
                            "shake showDark showFromDark dark show hide startBreath stopBreath question amazed "
                            "speechless angry laugh");
      case Kind::UnlockRune: return RequireRune(ParseInt(argument));
      case Kind::Name:
      case Kind::DialogBind: return;
    }
  }

  // Splitting at '@' must give exactly the label and the action, as in "Leave@go#12". The count is
  // tested first, so `parts[1]` is read only when it exists. A positive `reqNum` is what lets the
  // form with a cost through.
  void CheckButton(const std::string& definition) const {
    const EventSelectBtnInfo button(definition);
    const List<std::string> parts = Split(definition, '@');
    if (parts.Count() != 2 || !(parts[1].starts_with("go#") || parts[1] == "next" || button.reqNum > 0)) {
      Fail("a choice ends in @go#row, @next or @next#money#cost");
    }
    // For a button of this kind `reqItemId` holds the row to jump to.
    if (button.func == EventSelectBtnInfo::Func::跳转) RequireJump(button.reqItemId);
  }

  void CheckItem(const EventItem& item) {
    // Set before the item is checked, so a malformed item gives one mistake and not another for
    // each later row that mentions it.
    declaresItem = true;
    if (item.kind == EventItem::Kind::Unknown) Fail("an item is count#cardTag_id, count#giftRune_id or count#rune_id");
    if (item.kind == EventItem::Kind::Rune) return RequireRune(item.id);
    RequireRow(item.kind == EventItem::Kind::CardRune ? "CardRune" : "GiftRune", std::to_string(item.id));
  }

  // In "spark#loop", "spark" must be a template; the part after '#' only has to be there.
  void CheckAnimation(const std::string& name, const Place& place) const {
    const List<std::string> parts = Split(name, '#');
    if (parts.Count() != 2) Fail("expected template#animation");
    packer.RequireBundle(ResourceKind::Template, parts[0], place);
  }

  // These two names are accepted without a template.
  void CheckObject(const std::string& name, const Place& place) const {
    if (name != "attack" && name != "runAway") packer.RequireBundle(ResourceKind::Template, name, place);
  }

  // The prefixes are tried first, and what is left is taken as the name of a cut-scene:
  // "battle#12" needs row 12 of StageConfig. Cut-scenes are looked up among the files packed so
  // far, so they have to be added before the events are checked.
  void CheckEndAction(const std::string& action, const Place& place) const {
    if (action.starts_with("battle#")) return RequireRow("StageConfig", Replace(action, "battle#", ""));
    if (action.starts_with("shop#")) return RequireOneOf(action, "shop#1 shop#2 shop#3");
    if (action.starts_with("key#") || packer.files.contains(action + AssetsPath::kCutSuffix)) return;
    packer.Mistake(place, "there is no cut-scene " + action);
  }

  // Depends on the order in which `Run` visits the lines: only items met before this one count.
  void RequireItem() const {
    if (!declaresItem) Fail("no earlier row has an @item=");
  }

  void RequireStart(int row) const {
    if (!event.rows.Contains(row) || !event.rows.Contains(row + 1))
      Fail("a start needs the rows {} and {}", row, row + 1);
  }

  // `kEndRow` is let through first, as no event holds a row of that number.
  void RequireJump(int row) const {
    if (row != kEndRow && !event.rows.Contains(row)) Fail("there is no row {}; go#end closes the event", row);
  }

  // Ids are compared as text, so numbers have to be converted in the same form as the sheet writes
  // them.
  void RequireRow(const std::string& sheet, const std::string& id) const {
    if (!SheetIds(packer, sheet).Contains(id)) Fail("the sheet {} has no row \"{}\"", sheet, id);
  }

  // A rune is known by its English title: rune 12 needs the text "rune_12_title". The English
  // texts therefore have to be in the packer by now.
  void RequireRune(int id) const {
    if (!packer.englishTexts.contains(fmt::format("rune_{}_title", id))) Fail("there is no rune {}", id);
  }

  Packer& packer;
  const EventSource& event;
  bool declaresItem = false;
};

// The places are dropped here, and the config lines of a row become one string with a line break
// between them.
Json RowsOf(const EventSource& event) {
  Json rows = Json::array();
  for (const auto& [id, row] : event.rows) {
    List<std::string> config;
    for (const SourceLine& line : row.config) config.Add(line.text);
    rows.push_back({{"id", id}, {"config", Join(config, "\n")}, {"desc", row.line.text}});
  }
  return rows;
}

}  // namespace

// `Run` records mistakes and returns, so an event's rows are packed even when some of them are
// faulty; whether the result is written is decided after all steps.
void PackEvents(Packer& packer) {
  Json data = Json::object();
  for (const EventSource& event : ReadEventSources(packer)) {
    EventCheck(packer, event).Run();
    data[EventData::SheetName(event.id)] = RowsOf(event);
  }
  packer.Add(ResourceKind::Text, std::string(kEventResource), JsonText({{"data", data}}), {packer.sources / "events"});
}

}  // namespace quennet
