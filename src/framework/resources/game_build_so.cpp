/*
 * Fills the build's description in two ways: Describe registers the revision and page links as
 * named properties, and OnLoad reads the packed revision and totals from a JSON resource.
 */
#include "framework/resources/game_build_so.h"

#include "base/json.h"

namespace quennet {

void GameBuildSo::Describe(Properties& properties) {
  properties.Add("RevId", RevId);
  properties.Add("storePageLink", storePageLink);
  properties.Add("privacyPolicyLink", privacyPolicyLink);
  properties.Add("groupLink", groupLink);
  properties.Add("newsLink", newsLink);
  properties.Add("messagesLink", messagesLink);
  properties.Add("picturesLink", picturesLink);
  properties.Add("videosLink", videosLink);
  properties.Add("clipsLink", clipsLink);
}

void GameBuildSo::OnLoad() {
  const auto text = Resources::Get().FindText(kPackedValues);
  // Without the resource, ABRevId and the totals keep their defaults, "0" and 0.
  if (!text) return;
  const Json values = ParseJson(*text);
  values.at("ABRevId").get_to(ABRevId);
  values.at("abTotal").get_to(abTotal);
  values.at("cutTotal").get_to(cutTotal);
}

}  // namespace quennet
