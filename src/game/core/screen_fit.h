// Fits the interface, which is 23 units high, to the width of the screen. A screen narrower than the narrowest phone's
// is laid out as wide as that one, and is then higher than 23 units: the interface's camera says how narrow that is.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "game/core/topic.h"

namespace quennet {

/// What follows from the screen's size.
struct ScreenMetrics {
  /// The sizes are in pixels. A screen narrower than `narrowestAspect`, width over height, is laid out as wide as one
  /// of that shape, and higher.
  ScreenMetrics(int width, int height, float safeHeight, float narrowestAspect = 0);

  float uiWidth;
  /// 23, or more on a screen narrower than the narrowest shape.
  float uiHeight;
  float screenScale;
  /// `screenScale`, but at most 1.
  float capped;
  /// What a notch takes from the top.
  float safeUnits;
  float barScale;
};

class ScreenFit : public Topic {
 public:
  using Topic::Topic;

  /// Once a frame: fits again when the screen has changed.
  void UpdateScreenFit();
  void RefreshScreenFit();
  /// Moves the fight's place for the rune slots left as far as their row needs to end clear of the settings button,
  /// for a run with more slots or a narrow window.
  void KeepRuneRowClearOfGear();
  /// Where the settings button begins, in units from the left of the screen.
  float GearLeft() const;
  /// The talisman row's width before the bar is scaled.
  float TalismanRowWidth() const;
  /// Scales the panel until content of that width fits the screen's, and sizes it to cover the screen; while it lives,
  /// every later fit does so again whenever it is open, so a panel that is open as the window changes shape follows.
  void FitPanel(Ref<Node> panel, float contentWidth);
  /// Puts `ui_playerRect` over the hero, or over `targetOverride`.
  void RefreshUIPlayerRectPos(Ref<Node> targetOverride, float worldUpOffset, float uiYOffset);

  /// The screen's width relative to the designed one, at most 1.25.
  float ScreenScale() const { return screenScale; }
  /// The same, at most 1.
  float CappedScale() const { return std::min(screenScale, 1.f); }

  // Anchored positions.
  Vec2 root_rune_targetAP{0.3f, -0.3f};
  Vec2 root_rune_targetAP_battle{0.3f, -0.7f};
  /// Where the window's width puts the fight's rune slots, with room for them.
  float designedBattleRuneX = 0.3f;
  Vec2 root_talisman_targetAP{0.3f, -1.9f};
  Vec2 root_giftRune_targetAP{0.4f, -4};
  Vec2 _battleCtn_config_initialAP{0, 0};
  /// Where the settings button rests in a fight: a little lower, beside the fight's rune slots.
  Vec2 FightGearAP() const { return _battleCtn_config_initialAP + Vec2(0, -0.25f); }

 private:
  /// What the scene says, kept from the first fit so that later ones do not drift.
  struct Design {
    float runeY;
    float talismanX;
    float giftRuneX;
    float dungeonBarHeight;
    float townBarHeight;
  };

  void ScalePanels(const ScreenMetrics& metrics);
  void PlaceRuneBars(const ScreenMetrics& metrics);
  void PlaceTopBars(const ScreenMetrics& metrics);
  /// Drops the destroyed panels from `fittedPanels`.
  void ForgetClosedPanels();

  /// The panels laid out by `FitPanel`, with their content's width.
  std::vector<std::pair<Ref<Node>, float>> fittedPanels;
  Vec2 lastScreenSize{0, 0};
  float screenScale = 1;
  std::optional<Design> design;
};

}  // namespace quennet
