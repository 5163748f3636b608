// Puts a service on a port.
#pragma once

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "server/service.h"

namespace quennet::server {

/// What keeps slow or many connections from holding every worker.
struct ListenerLimits {
  /// From the moment a worker takes a connection until the whole request has come. Then the connection is closed.
  std::chrono::milliseconds readDeadline = std::chrono::seconds(10);
  int workers = 24;
  /// Beyond these, a peer's connections are answered 503 at once. Half of the workers, so that another peer is still
  /// served while one holds its share; and more than twice what the game itself has been seen to open at once.
  int connectionsPerPeer = 12;
};

/// Serves HTTP on threads of its own for as long as it lives.
class Listener {
 public:
  /// A port of 0 is any free one. Throws when the port cannot be had.
  Listener(Service& service, const std::string& address, int port, const ListenerLimits& limits = {});
  ~Listener();

  int Port() const { return port; }

  class Http;

 private:
  Response Serve(const Request& request);

  Service& service;
  std::mutex serving;
  std::unique_ptr<Http> http;
  int port;
  std::thread accepting;
};

}  // namespace quennet::server
