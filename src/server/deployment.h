// Where a set of servers is and what a client must know to talk to it.
#pragma once

#include <string>
#include <string_view>

#include "base/files.h"
#include "base/list.h"
#include "server/wire.h"

namespace quennet {

/// What a server shares with its clients. Never log it.
struct Credentials {
  std::string appSecret;
  /// For the requests that come before a key exchange.
  KeyTexts clientKeys;
};

struct Ports {
  int game = 0;
  int statistics = 0;
  int report = 0;
};

inline constexpr Ports kStandardPorts = {33001, 36001, 57101};
inline constexpr const char* kLoopback = "127.0.0.1";

/// The content of a client's settings file.
struct Deployment {
  /// Throws when something is missing. The message never quotes the text.
  static Deployment Parse(std::string_view text);
  std::string Text() const;

  std::string scheme = "http";
  /// By server index; the first also serves for every index beyond the list, and takes the reports.
  List<std::string> hosts;
  /// A port of 0 is the standard one.
  Ports ports;
  Credentials game;
  Credentials statistics;
  /// 32 raw bytes.
  std::string reportPublicKey;
};

/// What the servers keep to themselves and their clients.
struct ServerSecrets {
  /// Makes them on first use, in a file that only its owner can read. Throws when the file is damaged.
  static ServerSecrets LoadOrCreate(const Path& file);

  Credentials game;
  Credentials statistics;
  std::string reportPrivateKey;
};

}  // namespace quennet
