// Lets the player choose between the cloud copy and the local save when they conflict.
#pragma once

#include <functional>

#include "game/online/account/user_mgr.h"

namespace quennet {

class CountDownPopout;

class SyncChoicePanel : public Component {
 public:
  /// `Download` keeps the cloud copy and `Upload` the local save.
  using OnChosen = std::function<void(YorvuUserMgr::ForceSyncType)>;

  void Describe(Properties& properties) override;
  /// Shows when and where each was written. The panel closes by itself once the sync that follows a choice has ended.
  void Open(OnChosen onChosen);

 private:
  void OnUpdate() override;
  void Confirm(YorvuUserMgr::ForceSyncType choice, const std::string& question, const OnChosen& onChosen);

  Ref<Text> syncCloudTmp;
  Ref<Text> syncLocalTmp;
  Ref<Node> syncDownloadBtn;
  Ref<Node> syncUploadBtn;
  Ref<Node> syncResolveRetBtn;
  Ref<CountDownPopout> syncConfirmPanel;
  Ref<Node> syncingIcon;
};

/// A save's time and device, on two lines.
std::string DescribeSave(const YorvuUserMgr::SaveMetaData& save);

}  // namespace quennet
