// Puts a service on a port.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "server/service.h"

namespace httplib {
class Server;
}

namespace quennet::server {

/// Serves HTTP on threads of its own for as long as it lives.
class Listener {
 public:
  /// A port of 0 is any free one. Throws when the port cannot be had.
  Listener(Service& service, const std::string& address, int port);
  ~Listener();

  int Port() const { return port; }

 private:
  Response Serve(const Request& request);

  Service& service;
  std::mutex serving;
  std::unique_ptr<httplib::Server> http;
  int port;
  std::thread accepting;
};

}  // namespace quennet::server
