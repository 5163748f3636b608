// The weapon shop, where the player takes one free power-up.
#pragma once

#include <optional>

#include "game/core/topic.h"
#include "game/shops/power_up_type.h"

namespace quennet {

/// The colours of an offer's name.
struct PowerUp2Color {
  PowerUpType pType;
  Color color;
  Color color_outLine;
};

class WeaponShop : public Topic {
 public:
  using Topic::Topic;

  /// A `tempShop` opens over another shop and leaves the rune bar and the map's tile alone.
  void OpenWeaponShop(bool open, bool tempShop = false);
  /// Only the first pick of a visit counts.
  void OnClickPowerUpItem(int index);
  void RefreshWeaponShopItemUi();
  /// Scales the offers to the window's width; a resize while the shop is open calls it again.
  void FitToScreen();
  /// The first entry for a type that has none.
  static PowerUp2Color GetColorData(PowerUpType powerUpType);

  /// Exists only while the shop is open.
  Ref<Node> root_shop_weapon;
  List<PowerUpType> nowSellingPowerUpData = List<PowerUpType>::Filled(3);
  /// The card rune that comes with the enchantment on offer.
  int shop_weapon_nowCardRune = 0;

 private:
  enum class Phase { Choosing, Picked, Leaving };

  void InitShop_Weapon();
  void Enter(bool tempShop);
  void Leave();
  /// Closes the curtain, runs `behind` and opens it again.
  void DrawCurtain(Action behind, Action onEnd);
  void ShowRoom(bool shown);
  void RefreshShop_Weapon();
  void ShowPick(int index);
  void ShrinkTileAway();
  /// Grows the services' lines where the window's scale would shrink their words under the least size.
  void FitOfferLines();

  /// Where the offers stand and how high, and how high their lines' boxes are, as the panel was made.
  struct OfferDesign {
    List<Vec3> trays;
    List<float> heights;
    float desc = 0, mark = 0, pill = 0;
    Vec2 markAt, pillAt, titleAt, iconAt;
  };

  Phase phase = Phase::Choosing;
  bool tempWeaponShop = false;
  std::optional<OfferDesign> offerDesign;
};

}  // namespace quennet
