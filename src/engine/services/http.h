// HTTP requests that never block a frame.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "base/dictionary.h"
#include "engine/service.h"

namespace quennet {

struct HttpRequest {
  enum class Method { Get, Post };

  Method method = Method::Get;
  /// http or https; certificates are checked.
  std::string url;
  Dictionary<std::string, std::string> headers;
  std::string body;
  float timeoutSeconds = 10;
};

struct HttpResponse {
  bool Ok() const { return error.empty(); }

  /// 0 when no answer came.
  int status = 0;
  std::string body;
  /// Why the transfer failed, or "HTTP 404" and the like for a status of 400 or more.
  std::string error;
};

class Http : public Service<Http> {
 public:
  using Completion = std::function<void(const HttpResponse&)>;

  Http();
  /// Requests still under way are dropped without their completions.
  ~Http();

  /// `done` runs on the main thread, in a later frame.
  void Send(HttpRequest request, Completion done);
  /// Once a frame. With `waitForAll`, as on a simulated clock, every request ends in the frame after it was sent, and
  /// each is sent only once the one before it has its answer.
  void Update(bool waitForAll);

  /// When set, answers in place of the network.
  std::function<HttpResponse(const HttpRequest&)> standIn;
  /// Certificates in PEM that alone are trusted for https, in place of the system's. They are checked as strictly.
  std::string certificateAuthorities;
  /// When set, sees each answer in every frame until it lets it through, and may change it: a slow or lossy line.
  std::function<bool(HttpResponse&)> gate;

 private:
  struct Transfers;

  std::unique_ptr<Transfers> transfers;
};

}  // namespace quennet
