#include "server/listener.h"

#include <httplib.h>

#include <atomic>

#include "base/error.h"
#include "base/log.h"
#include "base/text.h"

namespace quennet::server {
namespace {

constexpr size_t kMaxBodySize = 8 << 20;
constexpr size_t kThreads = 4;
constexpr time_t kIdleSeconds = 1;

Request Describe(const httplib::Request& from) {
  Request request = {.method = from.method, .path = from.path, .peerAddress = from.remote_addr};
  for (const auto& [name, value] : from.headers) request.headers.Set(ToLower(name), value);
  return request;
}

void Send(const Response& response, httplib::Response& to) {
  to.status = response.status;
  to.set_content(response.body, "application/json");
}

/// The library's default would let a second server share the port, and take half of the requests.
void AllowQuickRebind(socket_t socket) {
  const int yes = 1;
  setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
}

}  // namespace

Listener::Listener(Service& service, const std::string& address, int wantedPort)
    : service(service), http(std::make_unique<httplib::Server>()), port(wantedPort) {
  http->new_task_queue = [] { return new httplib::ThreadPool(kThreads); };
  http->set_socket_options(AllowQuickRebind);
  http->set_tcp_nodelay(true);
  http->set_keep_alive_max_count(1);
  http->set_keep_alive_timeout(kIdleSeconds);
  http->set_payload_max_length(kMaxBodySize);
  http->Get(".*", [this](const httplib::Request& from, httplib::Response& to) { Send(Serve(Describe(from)), to); });
  // The body is read here because the library's own limit misses one that is chunked or compressed.
  http->Post(".*", [this](const httplib::Request& from, httplib::Response& to, const httplib::ContentReader& read) {
    Request request = Describe(from);
    const bool whole = !from.is_multipart_form_data() && read([&](const char* bytes, size_t count) {
      return request.body.append(bytes, count).size() <= kMaxBodySize;
    });
    Send(whole ? Serve(request) : Response{400, R"({"error":"oversized or incomplete request"})"}, to);
  });

  if (port == 0) {
    port = http->bind_to_any_port(address);
  } else if (!http->bind_to_port(address, port)) {
    port = -1;
  }
  if (port < 0) Fail("cannot listen on {}:{}", address, wantedPort);

  // A stop that came before the thread is running would be lost.
  const auto ended = std::make_shared<std::atomic<bool>>(false);
  accepting = std::thread([this, ended] {
    http->listen_after_bind();
    *ended = true;
  });
  while (!http->is_running() && !*ended) std::this_thread::yield();
}

Listener::~Listener() {
  http->stop();
  accepting.join();
}

Response Listener::Serve(const Request& request) {
  try {
    const std::lock_guard lock(serving);
    return service.Handle(request);
  } catch (const std::exception& error) {
    Log::Warning("the server could not answer {}: {}", request.path, error.what());
    return {500, R"({"error":"internal error"})"};
  }
}

}  // namespace quennet::server
