// The grammar of story events: their rows, '@' commands, choice buttons and items.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/dictionary.h"
#include "base/json_fwd.h"
#include "base/list.h"

namespace quennet {

/// The text resource that holds the rows of every event.
inline constexpr std::string_view kEventResource = "YorvuEvent";

/// The rows of one event. What they say, commands included, is in the localisation table.
struct EventData {
  static std::string SheetName(int eventId);
  static std::string TextKey(std::string_view sheetName, int row);

  EventData() = default;
  EventData(const Json& rows, std::string_view sheetName);

  /// The text key of each row.
  Dictionary<int, std::string> datas;
  /// The commands, one on a line, that run when a row is reached.
  Dictionary<int, std::string> configs;
  /// The rows that have no text of their own.
  List<int> emptyDataIndex;
};

struct EventCommand {
  enum class Kind {
    Chara,
    Bg,
    Btn1,
    Btn2,
    Btn3,
    BlackFull,
    Name,
    Item,
    GetItem,
    AddLove,
    Sfx,
    Bgm,
    Amb,
    Delay,
    DialogBind,
    Go,
    DialogActive,
    CharaActive,
    BgShade,
    Vfx,
    ObjVfx,
    EndPlayCutScene,
    SavePoint,
    CamShake,
    Operate,
    SpineEffect,
    MapEffect,
    CharaEffect,
    UnlockRune,
  };

  /// Nothing for a text that is no known command.
  static std::optional<EventCommand> Parse(std::string_view text);

  bool IsButton() const { return kind == Kind::Btn1 || kind == Kind::Btn2 || kind == Kind::Btn3; }

  Kind kind;
  std::string argument;
};

/// A choice button.
struct EventSelectBtnInfo {
  enum class Func {
    跳转,  // jump to a row
    继续,  // go on with the next row
  };

  EventSelectBtnInfo() = default;
  /// From "label@go#row", "label@next" or "label@next#money#cost".
  explicit EventSelectBtnInfo(std::string_view definition);

  bool CheckSatisfyReq(int money) const { return reqNum == 0 || money >= reqNum; }

  std::string name;
  Func func = Func::跳转;
  /// The row to jump to.
  int reqItemId = 0;
  /// The money that going on costs.
  int reqNum = 0;
};

/// What an event gives away.
struct EventItem {
  enum class Kind { Unknown, CardRune, Blessing, Rune };

  /// From "count#cardTag_id", "count#giftRune_id" or "count#rune_id".
  explicit EventItem(std::string_view text);

  /// Only shown: one item is given whatever the count.
  int count = 0;
  Kind kind = Kind::Unknown;
  int id = 0;
};

/// The argument of "@vfx=" and "@objVfx=": an optional "bg=" or "world=", and what to place there.
struct EventEffectTarget {
  enum class Layer { Front, Background, World };

  explicit EventEffectTarget(std::string_view argument);

  Layer layer = Layer::Front;
  std::string name;
};

}  // namespace quennet
