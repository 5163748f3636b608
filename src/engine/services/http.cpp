#include "engine/services/http.h"

#include <curl/curl.h>

#include <list>
#include <utility>

#include "base/log.h"
#include "base/numbers.h"

namespace quennet {
namespace {

constexpr size_t kMaxBodySize = 32 << 20;
constexpr int kFirstErrorStatus = 400;

struct Transfer {
  ~Transfer() {
    curl_easy_cleanup(handle);
    curl_slist_free_all(headers);
  }

  HttpRequest request;
  Http::Completion done;
  HttpResponse response;
  CURL* handle = nullptr;
  curl_slist* headers = nullptr;
  /// Sent, and not yet handed to the transfers under way.
  bool queued = false;
  bool finished = false;
};

size_t Receive(char* bytes, size_t, size_t count, void* transfer) {
  std::string& body = static_cast<Transfer*>(transfer)->response.body;
  if (body.size() + count > kMaxBodySize) return 0;
  body.append(bytes, count);
  return count;
}

/// Fails only when the certificates to trust cannot be set, so that the system's would not quietly stand in for them.
CURLcode Prepare(Transfer& transfer, const std::string& certificateAuthorities) {
  const HttpRequest& request = transfer.request;
  for (const auto& [name, value] : request.headers) {
    transfer.headers = curl_slist_append(transfer.headers, (name + ": " + value).c_str());
  }
  transfer.headers = curl_slist_append(transfer.headers, "Expect:");

  CURL* handle = transfer.handle = curl_easy_init();
  curl_easy_setopt(handle, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(handle, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  // An idle connection would keep a server in this process from shutting down.
  curl_easy_setopt(handle, CURLOPT_FORBID_REUSE, 1L);
  curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, long{CeilToInt(request.timeoutSeconds * 1000)});
  curl_easy_setopt(handle, CURLOPT_HTTPHEADER, transfer.headers);
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &Receive);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(handle, CURLOPT_PRIVATE, &transfer);
  if (!certificateAuthorities.empty()) {
    curl_blob authorities = {const_cast<char*>(certificateAuthorities.data()), certificateAuthorities.size(),
                             CURL_BLOB_COPY};
    // Alone: the folder of the system's certificates is put aside as well as its bundle.
    if (const CURLcode set = curl_easy_setopt(handle, CURLOPT_CAINFO_BLOB, &authorities); set != CURLE_OK) return set;
    if (const CURLcode set = curl_easy_setopt(handle, CURLOPT_CAPATH, nullptr); set != CURLE_OK) return set;
  }
  if (request.method == HttpRequest::Method::Post) {
    curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE, static_cast<long>(request.body.size()));
    curl_easy_setopt(handle, CURLOPT_POSTFIELDS, request.body.data());
  }
  return CURLE_OK;
}

void Finish(Transfer& transfer, CURLcode result) {
  long status = 0;
  curl_easy_getinfo(transfer.handle, CURLINFO_RESPONSE_CODE, &status);
  transfer.response.status = static_cast<int>(status);
  if (result != CURLE_OK) {
    transfer.response.error = curl_easy_strerror(result);
  } else if (status >= kFirstErrorStatus) {
    transfer.response.error = fmt::format("HTTP {}", status);
  }
  transfer.finished = true;
}

}  // namespace

struct Http::Transfers {
  ~Transfers() {
    for (const Transfer& transfer : all) curl_multi_remove_handle(multi, transfer.handle);
    all.clear();
    curl_multi_cleanup(multi);
  }

  /// Moves the transfers on, and tells whether any is still under way.
  bool Pump() {
    int running = 0, waiting = 0;
    curl_multi_perform(multi, &running);
    while (const CURLMsg* message = curl_multi_info_read(multi, &waiting)) {
      Transfer* transfer = nullptr;
      curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
      Finish(*transfer, message->data.result);
      curl_multi_remove_handle(multi, transfer->handle);
    }
    return running > 0;
  }

  CURLM* multi = curl_multi_init();
  std::list<Transfer> all;
};

Http::Http() = default;
Http::~Http() = default;

void Http::Send(HttpRequest request, Completion done) {
  if (!transfers) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    transfers = std::make_unique<Transfers>();
  }
  Transfer& transfer = transfers->all.emplace_back();
  transfer.request = std::move(request);
  transfer.done = std::move(done);
  if (standIn) {
    transfer.finished = true;
    transfer.response = standIn(transfer.request);
    return;
  }
  if (const CURLcode prepared = Prepare(transfer, certificateAuthorities); prepared != CURLE_OK) {
    Finish(transfer, prepared);
    return;
  }
  transfer.queued = true;
}

void Http::Update(bool waitForAll) {
  if (!transfers || transfers->all.empty()) return;
  constexpr int kPollMilliseconds = 100;
  const auto pump = [&] {
    while (transfers->Pump() && waitForAll) curl_multi_poll(transfers->multi, nullptr, 0, kPollMilliseconds, nullptr);
  };
  // Waiting for them all, each goes only once the one before it has its answer: a server then takes them in the order
  // sent however busy the machine is, and an answer that tells of the server's state never reports it as it was before
  // a request sent earlier.
  for (Transfer& transfer : transfers->all) {
    if (!std::exchange(transfer.queued, false)) continue;
    curl_multi_add_handle(transfers->multi, transfer.handle);
    if (waitForAll) pump();
  }
  pump();

  // Taken out first, since completions send further requests.
  std::list<Transfer> finished;
  for (auto next = transfers->all.begin(); next != transfers->all.end();) {
    const auto transfer = next++;
    if (transfer->finished && (!gate || gate(transfer->response)))
      finished.splice(finished.end(), transfers->all, transfer);
  }
  for (const Transfer& transfer : finished) {
    if (transfer.done) Guard([&] { transfer.done(transfer.response); });
  }
}

}  // namespace quennet
