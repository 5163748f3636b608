// What the ids of a draw give the player. A draw is granted whole, before any of it is shown.
#pragma once

#include <optional>
#include <string>

#include "base/list.h"
#include "game/runes/rune_types.h"

namespace quennet {

class GameMain;

inline constexpr int kRunesPerDraw = 5;

struct DrawnRune {
  int runeID = 0;
  bool isNew = false;
};

/// Whether the rune pool may give that id.
bool IsRuneResult(int id);
/// Replaces withdrawn runes and puts the rarest first.
List<int> RollOneSetRune(List<int> serverruneIds);
/// Adds the runes to the inventory and tells the tasks. Nothing, and no change, unless they are five known runes.
std::optional<List<DrawnRune>> GrantRuneDraw(GameMain& game, const List<int>& serverruneIds);

/// One result of a hero draw: a hero, or an experience item.
struct GachaInfo {
  bool isChara() const { return charaId != 0; }

  int charaId = 0;
  std::string itemId;
  RuneRare rare = RuneRare::None;
  bool isNew = false;
};

struct CharaDraw {
  /// The heroes come first.
  List<GachaInfo> results;
  /// The souls given for heroes who need no more shards.
  int matDrop = 0;
};

/// Whether the hero pool may give that id.
bool IsCharaResult(int id);
/// Swaps the heroes to the front.
List<int> GetIds(List<int> ids);
/// Adds the results to the profile and tells the tasks. Nothing, and no change, when an id stands for no result.
std::optional<CharaDraw> GrantCharaDraw(GameMain& game, const List<int>& ids);

}  // namespace quennet
