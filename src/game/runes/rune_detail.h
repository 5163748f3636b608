// The box that describes a held rune, with its sell button and the explanations of its keywords.
#pragma once

#include <string>

#include "game/core/topic.h"
#include "game/runes/rune_types.h"

namespace quennet {

class RuneDetail : public Topic {
 public:
  explicit RuneDetail(GameMain& game);

  void InitRuneDetailUI();
  /// Beside `triggerRect`, or at the default anchor without one.
  void OpenRuneDesc(bool show, const RunePtr& rune = {}, bool withAni = false, Ref<Node> triggerRect = {});
  void OpenRuneDesc(const GiftRunePtr& giftRune);
  /// Once a frame, after the pointer's events: a press on a panel or button that the box lies over, which its veil
  /// under the bar does not reach (the gear, the menu it opens), closes the box as a tap beside it does.
  void CloseForPressElsewhere();
  /// The icon of an accessory's first tag.
  const Sprite* GetRuneTagSprite(int id) const;

  /// The accessory or talisman described; null while the box is closed.
  RunePtr nowDescRune;
  Ref<Node> root_runeDesc;
  Vec2 root_runeDescAnchor{0, 0};
  /// The full-screen button behind the box.
  Ref<Button> btn_runeDescMask;
  List<const Sprite*> runeTagSprites;

 private:
  void SetShown(bool show);
  void PlaceBeside(const Node& slot);
  void ShareFooter();
  /// `subtitle` is the height of the line under the title, where one shows.
  void ShowText(const std::string& title, const std::string& description, float footer, float subtitle = 0);
  void RuneDescShowTagGroup(const List<std::string>& titles, const List<std::string>& texts);
  /// The heroes' skills that the description names, with what each does.
  void AddNamedSkills(const std::string& description, List<std::string>& titles, List<std::string>& texts) const;

  /// The widths of the rarity's pill and of the sell button, side by side on the box's foot, as designed.
  float designedPillWidth = 0;
  float designedSellWidth = 0;
  /// The frame in which the box was last opened or moved to another rune.
  int shownInFrame = -1;
};

}  // namespace quennet
