/*
 * Puts keyed texts and per-language pictures into the nodes that carry them, and outlines texts. A
 * text gets its words in `UpdateStrWithKey`, which looks its key up with `Tr`; awakening, enabling
 * and a change of language lead there under different conditions. The first two wait until the
 * texts are loaded, as `Tr` needs them.
 */
#include "game/data/local_tmp.h"

#include "engine/scene/properties.h"
#include "engine/text/text.h"
#include "engine/ui/image.h"
#include "game/core/game_main.h"
#include "game/data/local_string.h"
#include "game/data/localization.h"

namespace quennet {
namespace {

constexpr float kOutlinePerFontSize = 0.135f;

Color OutlineColor(FontMaterialType material) {
  switch (material) {
    case FontMaterialType::o_red: return {0.49f, 0.09f, 0.16f};
    case FontMaterialType::o_blue: return {0.1f, 0.25f, 0.55f};
    case FontMaterialType::o_purple: return {0.33f, 0.17f, 0.6f};
    default: return {0.141f, 0.102f, 0.227f};
  }
}

/// Nodes of the starting scene may awaken before the controller has loaded the texts; it refreshes them afterwards.
bool TextsAreLoaded() { return GameMain::instance && Game().loaded; }

}  // namespace

void SetFontMaterial(Ref<Text> text, FontMaterialType material) {
  // Taken from the font size at this moment, so a later change of size needs another call. Size 40
  // gives an outline of 5.4.
  text->outline = material == FontMaterialType::normal ? 0 : text->fontSize * kOutlinePerFontSize;
  text->outlineColor = OutlineColor(material);
}

void LocalTmp::Describe(Properties& properties) {
  Component::Describe(properties);
  properties.Add("key", key);
  properties.Add("bgFrameMinWidth", bgFrameMinWidth);
  properties.Add("bgFrameWidthMargin", bgFrameWidthMargin);
  properties.Add("bgFrame", bgFrame);
}

void LocalTmp::OnAwake() {
  // A text that already holds words keeps them.
  if (TextsAreLoaded() && !key.empty() && node->Get<Text>()->text.empty()) UpdateStrWithKey();
}

void LocalTmp::Refresh() {
  if (!bgFrame || bgFrameMinWidth <= 0 || !TextsAreLoaded()) return;
  // The frame is measured around the new words, so they go in first.
  UpdateStrWithKey();
  bgFrame->sizeDelta.x = std::max(bgFrameMinWidth, node->Get<Text>()->PreferredWidth() + bgFrameWidthMargin);
}

void LocalTmp::RefreshStr() {
  Refresh();
  // `Refresh` returns early for a text without a frame, which still needs its new words.
  if (!key.empty()) UpdateStrWithKey();
}

void LocalTmp::UpdateStrWithKey() { node->Get<Text>()->text = Tr(key); }

void LocalSprite::Describe(Properties& properties) {
  Component::Describe(properties);
  properties.Add("chs", chs);
  properties.Add("jpn", jpn);
  properties.Add("eng", eng);
}

void LocalSprite::RefreshSpr() {
  const LocalizationType language = Game().localization->localizationType;
  node->Get<Image>()->sprite = language == LocalizationType::jpn ? jpn : language == LocalizationType::chs ? chs : eng;
}

}  // namespace quennet
