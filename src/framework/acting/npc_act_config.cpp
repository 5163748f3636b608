/*
 * Ties the settings of an act to their names in a scene and reads those that need parsing of their
 * own: an animation with its optional loop, and an ease by name. The number by which maps know an
 * act comes from its node's name instead.
 */
#include "framework/acting/npc_act_config.h"

#include "base/numbers.h"
#include "base/text.h"
#include "engine/scene/properties.h"

namespace quennet {

void NPCActConfig::Describe(Properties& properties) {
  // The words stand in the same order as the enumerators of `ActType`; keep the two in step.
  properties.Add("Type", Type,
                 "None SLerp DoMove Spine DoJump DoScaleX DoScaleY DoScaleXY DoFloating MoveXOnce MoveYOnce MoveXYOnce "
                 "DoAlhpa ScaleYCurve ScaleXCurve AlphaCurve Director DoRotate RotWithScaleByPivot");
  properties.Add("Curve", Curve);
  properties.Add("InEase", InEase);
  properties.Add("OutEase", OutEase);
  properties.Add("Loop", Loop);
  properties.Add("single", single);
  properties.Add("space", space);
  properties.Add("delay", delay);
  properties.Add("duration", duration);
  properties.Add("useCustomizedPivot", useCustomizedPivot);
  properties.Add("pivotX", pivotX);
  properties.Add("pivotY", pivotY);
  properties.Add("ScaleRange", ScaleRange);
  properties.Add("animes", animes);
  properties.Add("skins", skins);
}

std::optional<int> NPCActConfig::MapIndex() const {
  const List<std::string> parts = Split(node->name, '_');
  const std::optional<int> index = TryParseInt(parts.Last());
  // "npc_walk_12" gives 12. An empty optional compares as less than 0, so a last part that is no
  // number gives no index, as a negative one does.
  return parts[0] == "npc" && index >= 0 ? index : std::nullopt;
}

void ParseProperty(NPCActConfig::SpineAnimeConfig& field, std::string_view text, Node&) {
  const List<std::string> words = Words(text);
  // Settled before the check, which then passes one word, or two ending in "loop": "walk loop" is
  // accepted, "walk fast" fails.
  field.loop = words.Count() == 2 && words[1] == "loop";
  if (words.Count() != 1 && !field.loop) Fail("\"{}\" is not an animation's name with an optional \"loop\"", text);
  field.name = words[0];
}

void ParseProperty(EaseType& field, std::string_view text, Node&) {
  const std::optional<EaseType> ease = EaseTypeNamed(text);
  if (!ease) Fail("there is no ease named \"{}\"", text);
  field = *ease;
}

}  // namespace quennet
