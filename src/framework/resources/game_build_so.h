// What the game knows of its own build.
#pragma once

#include <string>
#include <string_view>

#include "framework/singleton.h"

namespace quennet {

class GameBuildSo : public SingletonSo<GameBuildSo> {
 public:
  /// The JSON text resource in which the packer leaves `ABRevId` and the totals.
  static constexpr std::string_view kPackedValues = "BuildInfo";

  void Describe(Properties& properties) override;

  /// Shown after the version.
  std::string RevId = "0";
  /// The addresses of the game's web pages; empty for one that does not exist.
  std::string storePageLink;
  std::string privacyPolicyLink;
  std::string groupLink;
  std::string newsLink;
  std::string messagesLink;
  std::string picturesLink;
  std::string videosLink;
  std::string clipsLink;
  /// A hash of the shipped bundles and cut-scenes.
  std::string ABRevId = "0";
  int abTotal = 0;
  int cutTotal = 0;

 private:
  void OnLoad() override;
};

}  // namespace quennet
