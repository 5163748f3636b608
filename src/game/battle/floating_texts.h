// Short-lived texts and icons over the interface. Positions are in the effect layer, whose origin is the screen's
// centre.
#pragma once

#include "game/battle/battle_types.h"
#include "game/core/topic.h"

namespace quennet {

inline constexpr Color kMoneyColor = kYellow;
inline constexpr Color SkillTitleColor{1, 145 / 255.f, 71 / 255.f};

/// A dark figure (the red of a price or of a loss) gets a pale, wider edge, so that it reads on its own colour and on
/// a dark ground alike; a light one keeps the dark edge of its style.
void EdgeToReadAnywhere(Text& label);
/// That pale, wider edge, whatever the figure's colour now.
void GivePaleEdge(Text& label);

class FloatingTexts : public Topic {
 public:
  explicit FloatingTexts(GameMain& game);

  /// At rest, and the caller's to destroy. All the others destroy themselves.
  Ref<Text> MakeTempFont(Vec2 at, const std::string& text);
  /// The size of its letters, for room kept for one.
  float TempFontSize() const;
  /// Rises, holds and fades.
  void MakeFlyFont(Vec2 at, const std::string& text, Color color);
  /// Rises, swells and fades.
  void MakeFlyFontFlash(Vec2 at, const std::string& text, Color color);
  /// Drifts up, also while the game is paused.
  Ref<Text> MakeRuneEffectFont(Vec2 at, const std::string& text, float duration);
  /// At the rune's slot, or at the hero when it has none.
  Ref<Text> MakeRuneEffectFont(const std::shared_ptr<Rune>& rune, const std::string& text, float duration = 2);
  void MakeRuneFontVfx(const std::shared_ptr<Rune>& rune, const std::string& text, Color color, float duration);
  /// Rises and fades, kept on the screen.
  Ref<Text> MakeShopHintFont(Vec2 at, const std::string& text, Color color, float fontScale = 1);
  /// As that, beneath `top`: it rises until its upper edge comes up there.
  Ref<Text> MakeShopHintFontBeneath(Vec2 top, const std::string& text, Color color);

  /// An icon at rest, for `DoRuneActiveIcon`, which pops it, lets it rise and fade, and destroys it.
  Ref<Node> MakeTempImg(Vec2 at, const Sprite* sprite);
  void DoRuneActiveIcon(Ref<Node> icon, Vec3 from);

 private:
  Ref<Text> RiseAndFade(Ref<Text> label, Color color, float fontScale);

  Ref<Node> vfx_tempTxt, vfx_tempImg;
};

}  // namespace quennet
