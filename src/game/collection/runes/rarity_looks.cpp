#include "game/collection/runes/rarity_looks.h"

#include "base/format.h"
#include "base/text.h"
#include "engine/services/resources.h"
#include "game/core/ui_helpers.h"
#include "game/data/static_config.h"

namespace quennet {

const Sprite* GetRareTag(RuneRare rare) {
  Resources& resources = Resources::Get();
  switch (rare) {
    case RuneRare::神话: return resources.LoadSprite("Collection/tag_SS");
    case RuneRare::传说: return resources.LoadSprite("Collection/tag_S");
    case RuneRare::稀有: return resources.LoadSprite("Collection/tag_A");
    case RuneRare::高级: return resources.LoadSprite("Collection/tag_B");
    default: return resources.LoadSprite("Collection/tag_C");
  }
}

std::string RarityKey(RuneRare rare) {
  const char* letters = "C";
  switch (rare) {
    case RuneRare::神话: letters = "SS"; break;
    case RuneRare::传说: letters = "S"; break;
    case RuneRare::稀有: letters = "A"; break;
    case RuneRare::高级: letters = "B"; break;
    default: break;
  }
  const std::string name = StaticConfig::GetNameStr(rare);
  // The letters would set the line's direction: beside a word written from the right, a mark turns the line that way,
  // so that its reader meets the letters first and the keys run from the right as well.
  return Format(BeginsFromTheRight(name) ? "\u200F{0} · {1}" : "{0} · {1}", letters, name);
}

void ShowRareMark(Ref<Node> marks, RuneRare rare) {
  Show(marks, "SS", rare == RuneRare::神话 || rare == RuneRare::传说);
  Show(marks, "S", rare == RuneRare::稀有);
  Show(marks, "R", rare == RuneRare::高级);
  Show(marks, "N", rare == RuneRare::普通);
}

void LightStars(Ref<Node> row, int stars) {
  for (int i = 0; i < row->ChildCount(); ++i) {
    SetSprite(row->Child(i), "", Resources::Get().LoadSprite(i < stars ? "UI/star" : "UI/star_empty"));
  }
}

}  // namespace quennet
