// Connections that trickle or crowd in, and the honest requests that must be answered meanwhile.
#include <arpa/inet.h>
#include <fmt/core.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <future>

#include "base/json.h"
#include "server/deployment.h"
#include "server/listener.h"

namespace quennet::server {
namespace {

using namespace std::chrono_literals;

// Answers with the path it was asked for, so a test can tell that its own request was handled.
class Echo : public Service {
 public:
  Response Handle(const Request& request) override { return {.body = JsonText({{"path", request.path}})}; }
};

/// A connection from another address of the loopback, so that the listener sees another peer than the honest client.
class RawConnection {
 public:
  explicit RawConnection(int port) : descriptor(socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in from = {.sin_family = AF_INET, .sin_port = 0, .sin_addr = {}, .sin_zero = {}};
    inet_pton(AF_INET, "127.0.0.2", &from.sin_addr);
    sockaddr_in to = {.sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {}, .sin_zero = {}};
    inet_pton(AF_INET, kLoopback, &to.sin_addr);
    const bool bound = bind(descriptor, reinterpret_cast<sockaddr*>(&from), sizeof from) == 0;
    connected = bound && connect(descriptor, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0;
  }
  ~RawConnection() { close(descriptor); }
  // A copy would close the same descriptor twice. This is also why the connections live in a
  // std::list, where emplace_back builds each in place and needs no move.
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  void Send(std::string_view bytes) const {
    // With MSG_NOSIGNAL, sending to a connection that the listener has closed just fails, where
    // SIGPIPE would end the test process.
    if (!closed) send(descriptor, bytes.data(), bytes.size(), MSG_NOSIGNAL);
  }

  /// Takes what has come within `wait`, and notes when the listener has closed the connection.
  void Receive(std::chrono::milliseconds wait) {
    pollfd watched = {.fd = descriptor, .events = POLLIN, .revents = 0};
    while (!closed && poll(&watched, 1, static_cast<int>(wait.count())) > 0) {
      char bytes[512];
      const ssize_t count = recv(descriptor, bytes, sizeof bytes, 0);
      // Zero is an orderly end and -1 a failure such as a reset; both count as closed.
      if (count <= 0) closed = true;
      if (count > 0) received.append(bytes, count);
      // Just the first poll waits; the following ones empty what is already there.
      wait = 0ms;
    }
  }

  bool connected = false;
  bool closed = false;
  std::string received;

 private:
  int descriptor;
};

/// Each connection sends the start of a request and then one header line a round, until `enough` holds.
void Trickle(std::list<RawConnection>& connections, const std::function<bool()>& enough) {
  // The empty line that ends the headers is never sent, so none of these requests is ever
  // complete.
  for (RawConnection& connection : connections) connection.Send("POST /slow/ HTTP/1.1\r\n");
  for (int round = 0; round < 100 && !enough(); ++round) {
    for (RawConnection& connection : connections) {
      // Reading comes first, so that a refusal is taken in before further bytes can provoke a
      // reset. Each quiet connection costs up to 10 ms: four of them over 100 rounds allow some 4
      // s, enough for a deadline of 1 s.
      connection.Receive(10ms);
      connection.Send(fmt::format("X-Line-{}: still coming\r\n", round));
    }
  }
}

std::list<RawConnection> Connect(int count, int port) {
  std::list<RawConnection> connections;
  for (int i = 0; i < count; ++i) connections.emplace_back(port);
  return connections;
}

int64_t CountClosed(const std::list<RawConnection>& connections) {
  return std::ranges::count_if(connections, [](const RawConnection& connection) { return connection.closed; });
}

TEST(ListenerTest, APeerThatHoldsItsShareOfWorkersLeavesRoomForOthersAndIsRefusedMore) {
  Echo echo;
  const ListenerLimits limits = {.readDeadline = 30s};
  const Listener listener(echo, kLoopback, 0, limits);
  std::list<RawConnection> slow = Connect(limits.connectionsPerPeer + 1, listener.Port());
  // Being over the share does not stop the TCP connect; the refusal comes afterwards, as a 503.
  ASSERT_EQ(std::ranges::count_if(slow, [](const RawConnection& connection) { return connection.connected; }),
            limits.connectionsPerPeer + 1);

  std::future<httplib::Result> honest;
  bool started = false;
  Trickle(slow, [&] {
    // Trickle asks this for the first time when the slow connections have sent their request
    // lines, so the honest client comes after them. It is started once, and later calls find a
    // valid future.
    if (!std::exchange(started, true)) {
      honest = std::async(std::launch::async, [&] {
        httplib::Client client(kLoopback, listener.Port());
        client.set_read_timeout(5s);
        return client.Get("/honest/");
      });
    }
    return honest.wait_for(0s) == std::future_status::ready && CountClosed(slow) > 0;
  });
  // If the rounds ran out first, this still waits for the client, which gives up reading after 5
  // s.
  const httplib::Result answer = honest.get();
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 200);
  EXPECT_EQ(ParseJson(answer->body)["path"], "/honest/");
  // Only the one beyond the peer's share, long before its deadline.
  EXPECT_EQ(CountClosed(slow), 1);
  const auto refused = std::ranges::find_if(slow, [](const RawConnection& connection) { return connection.closed; });
  EXPECT_THAT(refused->received, testing::StartsWith("HTTP/1.1 503"));
}

TEST(ListenerTest, AConnectionThatTricklesIsCutOffAtItsDeadline) {
  Echo echo;
  const Listener listener(echo, kLoopback, 0, {.readDeadline = 1s});
  std::list<RawConnection> slow = Connect(4, listener.Port());
  Trickle(slow, [&] { return CountClosed(slow) == 4; });
  EXPECT_EQ(CountClosed(slow), 4);
  httplib::Client client(kLoopback, listener.Port());
  const httplib::Result answer = client.Get("/after/");
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 200);
}

}  // namespace
}  // namespace quennet::server
