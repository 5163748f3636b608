// The client's copies of what the game server holds for the player, one module for each kind.
#pragma once

#include <memory>

#include "framework/singleton.h"
#include "game/online/net/calls.h"

namespace quennet {

enum class ServerPlayerDataEnum { Crystal = 0, Refresh = 2, Mail = 3, Rank = 4 };

class BaseServerPlayerData : public std::enable_shared_from_this<BaseServerPlayerData> {
 public:
  virtual ~BaseServerPlayerData() = default;

  virtual void InitData() {}
  /// The module's block of a login reply, and of any other reply.
  virtual void SetServerData(const Json&) {}
  virtual void CheckServerData(const Json&) {}

 protected:
  /// For callbacks and events, which may outlive the module's place in the manager.
  template <class Module>
  std::shared_ptr<Module> Shared(Module*) {
    return std::static_pointer_cast<Module>(shared_from_this());
  }
};

class ServerPlayerDataManager : public ComponentSingleton<ServerPlayerDataManager> {
 public:
  /// Makes the modules anew.
  void InitData();
  void SetDataWithServer(const Json& serverData);
  void CheckServerData(const Json& serverData);

  /// Null before `InitData`, or when the module of that kind is no `T`.
  template <class T>
  std::shared_ptr<T> GetServerPlayerData(ServerPlayerDataEnum kind = T::serverPlayerDataEnum) const {
    return std::dynamic_pointer_cast<T>(allServerPlayerDataDict.GetOr(kind));
  }

 private:
  void FanOut(const Json& serverData, void (BaseServerPlayerData::*take)(const Json&));

  Dictionary<ServerPlayerDataEnum, std::shared_ptr<BaseServerPlayerData>> allServerPlayerDataDict;
};

/// `ServerData<MailServerPlayerData>()`: the current module of that type; null before the first server check.
template <class T>
std::shared_ptr<T> ServerData() {
  return ServerPlayerDataManager::Instance()->GetServerPlayerData<T>();
}

}  // namespace quennet
