// One held accessory, talisman, character skill or talent-tree rune.
#pragma once

#include <functional>
#include <string>

#include "game/battle/battle_types.h"
#include "game/data/card_types.h"
#include "game/runes/cul_return.h"
#include "game/runes/rune_data.h"
#include "game/runes/rune_ids.h"

namespace quennet {

/// An argument resolved against a rune: its text, and the definition when it names one.
struct RuneArgument {
  std::string text;
  const RuneData* rune = nullptr;
  const CardRuneData* cardRune = nullptr;
};

/// Describing works on any rune; one that is held or acts must be owned by a `RunePtr`.
class Rune : public std::enable_shared_from_this<Rune> {
 public:
  /// The blackboard key under which talents leave the rarity of the accessory that each stage starts with.
  static constexpr const char* Key_GetRuneOnStart = "Key_GetRuneOnStart";

  /// A fresh rune. An accessory rolls its condition, which may draw from the run's seeded sequence.
  Rune(int id, RuneType type);
  /// From a save record split at '#'. The slot (field 0) and the copy target (field 6) are left to the caller.
  explicit Rune(const List<std::string>& record);

  RunePtr Copy() const;
  /// The fields of the save record after the slot.
  std::string ToSaveString() const;

  const RuneData& Data() const;
  bool Is(Accessory accessory) const { return runeType == RuneType::通用饰品 && id == static_cast<int>(accessory); }
  bool Is(Skill skill) const { return runeType == RuneType::角色技能 && id == static_cast<int>(skill); }
  bool ContainFlag(Korund::RuneFlags0 flag) const { return Data().ContainFlag(flag); }
  int Price_sell() const { return exSellPrice + Data().price / 2; }
  /// Its rolled condition counts as met for this play.
  bool IsIgnoreCondition() const;
  /// It lights up for the pair that the selected cards form.
  bool PairHighLight() const;
  /// Rolls its condition anew, if it has one that is not fixed.
  void ResetAtInfoData(bool isGenerate);
  /// The pair type of a rune that rolls one.
  PairsType RolledPairType() const;

  // Locks and copying.

  bool Locked() const { return locked; }
  /// Locking clears the copy target; unlocking lets the rune choose it again.
  void SetLocked(bool value);
  RunePtr ReflectRune() const { return reflectRune.lock(); }
  /// Also flashes and redraws its slot.
  void SetReflectRune(const RunePtr& target);
  bool HaveReflectTarget() const { return !reflectRune.expired(); }
  /// The target's slot, or -1.
  int ReflectRuneIndex() const;
  /// The first rune along the chain of targets that is no copier; null when the chain is broken or loops.
  RunePtr GetReflectRune() const;

  // Arguments (rune_arguments.cpp).

  /// "@key" reads a live value, "#name" evaluates a formula, "%0.3" is a chance; anything else is itself.
  RuneArgument GetInfoData(const std::string& argument, int plusLv = 0) const;
  RuneArgument GetAtInfo(const std::string& key, int plusLv = 0) const;
  std::string GetCulInfo(const std::string& key) const;
  /// From 0 to 100, after the held accessories have had their say.
  int GetPercentData(const std::string& text) const;
  int CulPercent(int value) const;

  // Descriptions (rune_description.cpp). None of them throws.

  /// With the texts of the runes that it copies.
  std::string Desc() const;
  std::string Desc_Ori() const { return Desc_NextLevel(0); }
  std::string Desc_NextLevel(int plusLv) const;

  // Events and calculations (rune_dispatch.cpp).

  void TriRuneEvent(RuneEvent event, const RuneEventArgs& args = {});
  void TriRuneEvent_Skill(RuneEvent event, const RuneEventArgs& args = {});
  void TriRuneEvent_Tree(RuneEvent event, const RuneEventArgs& args = {});
  int TriRuneCul(RuneCul cul, int value);

  // What the fight and the cards ask of an accessory directly.

  /// May return an action, which the caller runs before it flashes the rune.
  std::function<void()> OnStartFight();
  RuneTriggerResult TriggerRune();
  CulReturn CulDamageBuff();
  CulReturn CulComboBuff(bool fromReflect = false);
  /// Only an active card pays, flashes, draws or counts.
  RuneTriggerResult RuneTriggerCard(int cardId, bool isCardActive, bool isRecul, bool fromReflect = false);
  CardElementType CulExElement(CardElementType from) const;

  // Of a character skill.

  void BeforePairCul();
  CulReturn CulDamageBuff_Skill();
  CulReturn CulComboBuff_Skill();
  CulReturn CulRecul_Skill();

  // Of a talent-tree rune.

  void OnGet_Tree();
  RuneTriggerResult RuneTriggerCard_Tree(int cardId, bool isCardActive, bool isRecul);

  /// The run's seed offset when the rune joined it.
  int PID = 0;
  int level = 1;
  int maxLevel = 1;
  int id = 0;
  /// A growing value, and a counter or rolled condition; each rune gives them its own meaning.
  float stack_floatVal = 0;
  int count_intVal = 0;
  RuneType runeType = RuneType::通用饰品;
  RuneState runeState;
  bool locked = false;
  /// Weak, as copiers may point at one another.
  std::weak_ptr<Rune> reflectRune;
  int exSellPrice = 0;

 private:
  void ReadLevel();
  void OnGenerate();
  bool RollCondition();
  /// Its target, that one's target and so on, as far as they are held and do not repeat.
  List<RunePtr> CopyChain() const;
  /// The rune that a copier acts as, or null; a broken chain is forgotten.
  RunePtr Imitated();
  std::string FormatDescription(int plusLv) const;
  std::string GetReflectStr() const;
  std::string GetInfoDataStr(const std::string& argument, int plusLv) const;
};

}  // namespace quennet
