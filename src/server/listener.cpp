#include "server/listener.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>

#include <atomic>
#include <map>

#include "base/error.h"
#include "base/log.h"
#include "base/text.h"

namespace quennet::server {
namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr size_t kMaxBodySize = 8 << 20;
constexpr auto kWriteTimeout = std::chrono::seconds(5);
/// How soon a worker that waits on a socket notices that the server stops.
constexpr auto kWaitStep = std::chrono::milliseconds(100);

std::string BusyAnswer() {
  constexpr std::string_view kBody = R"({"error":"too many connections"})";
  return fmt::format(
      "HTTP/1.1 503 Service Unavailable\r\nContent-Type: application/json\r\nContent-Length: {}\r\n"
      "Connection: close\r\n\r\n{}",
      kBody.size(), kBody);
}

Request Describe(const httplib::Request& from) {
  Request request = {.method = from.method, .path = from.path, .peerAddress = from.remote_addr};
  for (const auto& [name, value] : from.headers) request.headers.Set(ToLower(name), value);
  return request;
}

void Send(const Response& response, httplib::Response& to) {
  to.status = response.status;
  to.set_content(response.body, "application/json");
}

std::string AddressOf(const sockaddr_storage& address) {
  char text[INET6_ADDRSTRLEN] = {};
  if (address.ss_family == AF_INET) {
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(address).sin_addr, text, sizeof text);
  } else if (address.ss_family == AF_INET6) {
    inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6&>(address).sin6_addr, text, sizeof text);
  }
  return text;
}

std::pair<std::string, int> PortOf(const sockaddr_storage& address) {
  int port = -1;
  if (address.ss_family == AF_INET) port = ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
  if (address.ss_family == AF_INET6) port = ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
  return {AddressOf(address), port};
}

std::pair<std::string, int> PeerOf(socket_t socket) {
  sockaddr_storage address = {};
  socklen_t size = sizeof address;
  if (getpeername(socket, reinterpret_cast<sockaddr*>(&address), &size) != 0) return {"", -1};
  return PortOf(address);
}

std::pair<std::string, int> HostOf(socket_t socket) {
  sockaddr_storage address = {};
  socklen_t size = sizeof address;
  if (getsockname(socket, reinterpret_cast<sockaddr*>(&address), &size) != 0) return {"", -1};
  return PortOf(address);
}

/// A connection whose request must have come in whole by its deadline, however slowly its bytes trickle in.
class DeadlineStream : public httplib::Stream {
 public:
  DeadlineStream(socket_t socket, SteadyClock::time_point deadline, const std::atomic<bool>& stopping)
      : descriptor(socket), deadline(deadline), stopping(stopping) {}

  bool is_readable() const override { return Wait(POLLIN, deadline); }
  bool is_writable() const override { return Wait(POLLOUT, SteadyClock::now() + kWriteTimeout); }

  ssize_t read(char* bytes, size_t size) override {
    if (!Wait(POLLIN, deadline)) return -1;
    ssize_t count;
    do {
      count = recv(descriptor, bytes, size, 0);
    } while (count < 0 && errno == EINTR);
    return count;
  }

  ssize_t write(const char* bytes, size_t size) override {
    if (!Wait(POLLOUT, SteadyClock::now() + kWriteTimeout)) return -1;
    ssize_t count;
    do {
      count = send(descriptor, bytes, size, MSG_NOSIGNAL);
    } while (count < 0 && errno == EINTR);
    return count;
  }

  void get_remote_ip_and_port(std::string& ip, int& port) const override { std::tie(ip, port) = PeerOf(descriptor); }
  void get_local_ip_and_port(std::string& ip, int& port) const override { std::tie(ip, port) = HostOf(descriptor); }
  socket_t socket() const override { return descriptor; }

 private:
  /// In short steps, so that a server that stops need not wait for the deadline.
  bool Wait(short events, SteadyClock::time_point until) const {
    while (!stopping) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - SteadyClock::now());
      if (left.count() <= 0) return false;
      pollfd watched = {.fd = descriptor, .events = events, .revents = 0};
      const int ready = poll(&watched, 1, static_cast<int>(std::min(left, kWaitStep).count()));
      if (ready > 0) return true;
      if (ready < 0 && errno != EINTR) return false;
    }
    return false;
  }

  const socket_t descriptor;
  const SteadyClock::time_point deadline;
  const std::atomic<bool>& stopping;
};

/// The library's default would let a second server share the port, and take half of the requests.
void AllowQuickRebind(socket_t socket) {
  const int yes = 1;
  setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
}

}  // namespace

/// Serves one request for each connection, within the limits.
class Listener::Http : public httplib::Server {
 public:
  explicit Http(const ListenerLimits& limits) : limits(limits) {
    new_task_queue = [workers = limits.workers] { return new httplib::ThreadPool(workers); };
  }

  void Stop() {
    stopping = true;
    stop();
  }

 private:
  bool process_and_close_socket(socket_t socket) override {
    const int yes = 1;
    setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof(yes));
    const std::string peer = PeerOf(socket).first;
    bool served = false;
    if (Admit(peer)) {
      DeadlineStream stream(socket, SteadyClock::now() + limits.readDeadline, stopping);
      bool closed = false;
      served = process_request(stream, true, closed, nullptr);
      Release(peer);
    } else {
      const std::string answer = BusyAnswer();
      DeadlineStream(socket, SteadyClock::now(), stopping).write(answer.data(), answer.size());
      // What the request has sent so far is taken, or the close would reset the connection before the answer is read.
      shutdown(socket, SHUT_WR);
      char ignored[4096];
      while (recv(socket, ignored, sizeof ignored, MSG_DONTWAIT) > 0) {
      }
    }
    shutdown(socket, SHUT_RDWR);
    close(socket);
    return served;
  }

  bool Admit(const std::string& peer) {
    const std::lock_guard lock(counting);
    if (connections[peer] >= limits.connectionsPerPeer) return false;
    ++connections[peer];
    return true;
  }

  void Release(const std::string& peer) {
    const std::lock_guard lock(counting);
    if (--connections[peer] == 0) connections.erase(peer);
  }

  const ListenerLimits limits;
  std::atomic<bool> stopping = false;
  std::mutex counting;
  /// By peer address, those that a worker serves now.
  std::map<std::string, int> connections;
};

Listener::Listener(Service& service, const std::string& address, int wantedPort, const ListenerLimits& limits)
    : service(service), http(std::make_unique<Http>(limits)), port(wantedPort) {
  http->set_socket_options(AllowQuickRebind);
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
  http->Stop();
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
