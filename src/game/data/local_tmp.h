// Components that keep a text or a picture in the current language.
#pragma once

#include <string>

#include "engine/scene/node.h"

namespace quennet {

/// The outlines that texts come in.
enum class FontMaterialType { normal, o_black, o_red, o_blue, o_purple };

/// Gives a text that outline.
void SetFontMaterial(Ref<Text> text, FontMaterialType material);

/// What `text="@key"` adds in a scene file. A text that is still empty when it awakens is filled then.
class LocalTmp : public Component {
 public:
  void Describe(Properties& properties) override;

  /// Fits `bgFrame`, if there is one, around the text of the key.
  void Refresh();
  /// After a change of language.
  void RefreshStr();
  /// After a change of `key`.
  void UpdateStrWithKey();

  std::string key;
  float bgFrameMinWidth = 0;
  float bgFrameWidthMargin = 0;
  Ref<Node> bgFrame;

 private:
  void OnAwake() override;
  void OnEnable() override { Refresh(); }
};

class LocalSprite : public Component {
 public:
  void Describe(Properties& properties) override;
  void RefreshSpr();

  const Sprite* chs = nullptr;
  const Sprite* jpn = nullptr;
  /// Also for every other language.
  const Sprite* eng = nullptr;
};

}  // namespace quennet
