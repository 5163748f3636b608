// The boons outside the accessory slots: blessings, which act until they are used up, and potions, which act once.
#pragma once

#include <string>

#include "base/json_fwd.h"
#include "game/runes/cul_return.h"
#include "game/runes/rune_ids.h"

namespace quennet {

struct Sprite;

struct GiftRuneData {
  GiftRuneData() = default;
  GiftRuneData(const Json& row, bool potion);

  int Id = 0;
  List<std::string> Args;
  List<std::string> hintArgs;
  const Sprite* img = nullptr;
  RuneRare Rare = RuneRare::普通;
  std::string Name_key;
  std::string Desc_key;
  std::string Hint_key;
  /// 0 for no limit.
  int UseMax = 0;
  int price = 0;
  /// The potion shop offers only potions with a rate above 0.
  int rate = 0;
};

class GiftRune : public std::enable_shared_from_this<GiftRune> {
 public:
  enum class RuneType {
    祝福 = 0,  // blessing
    药水 = 1,  // potion
  };

  GiftRune(int id, RuneType kind);
  /// From a save record split at '#'; field 0, the list position, is left to the caller.
  explicit GiftRune(const List<std::string>& record, RuneType kind = RuneType::祝福);

  std::string ToSaveString() const;
  const GiftRuneData& Data() const;
  bool Is(Blessing blessing) const { return runeType == RuneType::祝福 && id == static_cast<int>(blessing); }
  bool IsUseEnd() const { return Data().UseMax > 0 && count_use <= 0; }
  /// Localised texts.
  std::string Name() const;
  std::string Desc() const;
  std::string Hint() const;

  void TriRuneEvent(RuneEvent event, const RuneEventArgs& args = {});
  int TriRuneCul(RuneCul cul, int value);
  int OnCulRuneAmount(int slots) const { return Is(Blessing::ExtraHook) ? slots + 1 : slots; }
  /// True when the blessing takes over this refill of the hand.
  bool BeforeDrawCard();
  RuneTriggerResult TriggerRune();
  /// After the accessories have triggered.
  CulReturn CulComboBuff_end();
  void OnGet_Potion();

  int id = 0;
  float stack_float = 0;
  /// The Moon Shovel's charge.
  int count_intVal = 0;
  /// Uses left.
  int count_use = 0;
  RuneType runeType = RuneType::祝福;

 private:
  int Int(int index) const;
  std::string Describe(const std::string& key, const List<std::string>& values) const;
  std::string GetInfoStr(const std::string& value) const;
  void Flash();
  /// False when it is gone already.
  bool Break();
  void BreakSoon();

  void OnStartFight();
  void AfterPlayCard();
  void AfterDrawCard(const List<int>& drawn);
  void OnFinishFight();
  void RuneCulEnd();
  CulReturn CulDamageBuff();
  CulReturn CulComboBuff() const;
};

}  // namespace quennet
