// The marks that tell the player where something waits, and the texts that follow the currencies.
#pragma once

#include <any>

#include "engine/scene/node.h"

namespace quennet {

/// A dot that is lit by its own condition or by any holder linked below it.
class UI_NotificationHolder : public Component {
 public:
  /// Scene files give the member's name.
  enum class DirectSrc {
    none,
    圣器抽卡,           // enough diamonds for a rune draw
    圣器升级,           // a rune can level up
    角色升星,           // the hero in use has a shard for a star
    账号绑定,           // not signed in
    免费礼包,           // today's free gift
    神石天赋,           // a talent can be unlocked
    角色升星_按钮,      // the hero on show has a shard for a star
    长期任务,           // a daily or long-term reward
    七日任务,           // a seven-day reward
    长期任务_按钮激活,  // the task button is unlocked
    七日任务_按钮激活,  // the seven-day button is unlocked
    商城_按钮激活,      // the shop button is unlocked
    圣器背包,           // the rune bag is new
    角色界面_升星Tab,   // the hero screen's star tab
  };

  void Describe(Properties& properties) override;

  bool GetDirectShouldActivate() const;
  void RefreshNotificationStatus(bool shouldActivate);
  void RefreshNotificationStatusDirect();
  void AddParent(Ref<UI_NotificationHolder> parent);
  bool IsLit() const { return _dotInstance && _dotInstance->IsActiveSelf(); }

  /// Without one, the first child is the dot, and `configuredParent` is not linked.
  Ref<Node> dotTemplate;
  Vec2 dotAnchor{0, 0};
  DirectSrc directSrc = DirectSrc::none;
  Ref<UI_NotificationHolder> configuredParent;

 private:
  void OnAwake() override { _PrepareDotInstance(); }
  void OnEnable() override { OnUpdate(); }
  void OnUpdate() override;
  void _PrepareDotInstance();
  void _AddChildImpl(Ref<UI_NotificationHolder> child);

  Ref<Node> _dotInstance;
  List<Ref<UI_NotificationHolder>> childs;
  List<Ref<UI_NotificationHolder>> parents;
};

/// Shows its first child while a mail needs the player. Its own node stays active, so that it keeps listening.
class SyncServerMailRedDotData : public Component {
 public:
  /// Keeps every mail mark hidden while `close` is set.
  static void CloseRedDot(bool close);

 private:
  void OnEnable() override;
  void OnDisable() override;
  void SyncServerData(const std::string& key, const std::any& baseMessage);
};

/// Writes the count of one currency into the text on its node.
class SyncServerCrystalData : public Component {
 public:
  /// The last is not held by the server, but is counted beside the others in town.
  enum class ServerCrystalType { SummonTicket, SummonHeroTicket, Crystal, RuneDust };

  void Describe(Properties& properties) override;

  ServerCrystalType serverCrystalType = ServerCrystalType::SummonTicket;

 private:
  void OnUpdate() override;
};

}  // namespace quennet
