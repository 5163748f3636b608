/*
 * Reaches the bus through a host component and forwards the string-keyed calls to the second
 * channel. The free functions look the bus up anew on each call, so they hold no pointer that
 * could outlive it. They also drop the channel's results: a duplicate registration or a send
 * without listeners passes silently.
 */
#include "framework/event_system.h"

namespace quennet {
namespace {

/// Ties the bus to the life of the scene.
struct EventBusHost : ComponentSingleton<EventBusHost> {
  QEventSystem bus;
};

}  // namespace

QEventSystem& QEventSystem::GetInstance() { return EventBusHost::Instance()->bus; }

QEventSystem* QEventSystem::Existing() { return EventBusHost::Existing() ? &GetInstance() : nullptr; }

bool QEventSystem::Register_Obj(const std::string& key, OnEvent_Obj listener) {
  return mAllListenerMap_2.Register(key, std::move(listener));
}

void QEventSystem::UnRegister_Obj(const std::string& key, const OnEvent_Obj& listener) {
  // The key outlives its last listener, so a later `Send_Obj` still returns true.
  mAllListenerMap_2.UnRegister(key, listener);
}

bool QEventSystem::Send_Obj(const std::string& key, const std::any& payload) {
  return mAllListenerMap_2.Send(key, payload);
}

void MyEventSystem::RegisterEvent(const std::string& eventKey, OnEvent_Obj listener) {
  QEventSystem::GetInstance().Register_Obj(eventKey, std::move(listener));
}

void MyEventSystem::UnRegisterEvent(const std::string& eventKey, const OnEvent_Obj& listener) {
  if (QEventSystem* bus = QEventSystem::Existing()) bus->UnRegister_Obj(eventKey, listener);
}

void MyEventSystem::SendEvent(const std::string& eventKey, const std::any& eventData) {
  QEventSystem::GetInstance().Send_Obj(eventKey, eventData);
}

}  // namespace quennet
