/*
 * Dresses a copy of the chest template for one rune and plays its two animations. PresentChest has
 * to come first: it picks the skin, sets the name but hides it, and starts the closed loop;
 * OpenChest then plays the opening and fades that name in.
 */
#include "game/collection/gacha/rune_chest.h"

#include "engine/skeleton/skeleton.h"
#include "game/collection/runes/rarity_looks.h"
#include "game/core/run_state.h"
#include "game/core/ui_helpers.h"
#include "game/data/local_string.h"
#include "game/runes/rune_data.h"
#include "game/runes/rune_views.h"

namespace quennet {

void PresentChest(Ref<Node> slot, const RuneData& rune, bool isNew) {
  SetSprite(slot, "frame", RarityFrame(rune.rare));
  SetSprite(slot, "icon", rune.img);
  SetSprite(slot, "rare", GetRareTag(rune.rare));
  Show(slot, "status", isNew);
  Show(slot, "Progress", false);
  SetText(slot, "name", Tr(rune.title));
  Show(slot, "name", false);

  const Ref<Skeleton> chest = slot->Get<Skeleton>("ResultSpine");
  const char kind = rune.equipType == Korund::RuneType::Talisman ? 'T' : 'R';
  // Skins are named by kind and class: a rare talisman wears T_1, a rune that is neither wears
  // R_2.
  chest->SetSkin(Format("{0}_{1}", kind, RunState::isRareClass(rune.rare) ? 1 : 2));
  chest->ClearTracks();
  chest->PlayThenLoop("Start", "Idle-1");
  for (const Ref<BoneFollower>& follower : slot->AllInTree<BoneFollower>()) follower->Initialize();
}

void OpenChest(Ref<Node> slot) {
  slot->Get<Skeleton>("ResultSpine")->PlayThenLoop("Play", "Idle-2");
  FadeIn(slot->Find("name"));
}

}  // namespace quennet
