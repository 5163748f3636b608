#include "varnit/upload.h"

#include <curl/curl.h>

#include <memory>

#include "varnit/crash_catcher.h"

namespace quennet::varnit {
namespace {

constexpr int kDefaultTimeOutSec = 100;
// The game stands still during an upload, so it does not wait out the whole time for a host that is not there.
constexpr long kConnectTimeOutSec = 5;
constexpr size_t kMaxResponseSize = size_t{1} << 20;

size_t AppendResponse(char* bytes, size_t /*size*/, size_t count, void* target) {
  auto& response = *static_cast<std::string*>(target);
  if (response.size() + count > kMaxResponseSize) return 0;
  response.append(bytes, count);
  return count;
}

}  // namespace

UploadResult Upload(std::string_view payload, const ReportPostTarget& target, PostXferCallback onProgress) {
  const std::string url = target.toUrl.ToString();
  if (url.empty()) return {kNoEndpoint, CURLE_URL_MALFORMAT, 0, {}};

  const std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(
      curl_slist_append(curl_slist_append(nullptr, "Content-Type: application/json"), "Expect:"), curl_slist_free_all);
  const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle(curl_easy_init(), curl_easy_cleanup);
  CURL* curl = handle.get();
  if (!curl) return {kTransferFailed, CURLE_FAILED_INIT, 0, {}};

  UploadResult result;
  const int timeOutSec = target.timeOutSec > 0 ? target.timeOutSec : kDefaultTimeOutSec;
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, static_cast<long>(timeOutSec));
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kConnectTimeOutSec);
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(payload.size()));
  curl_easy_setopt(curl, CURLOPT_POSTFIELDS, payload.empty() ? "" : payload.data());
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, AppendResponse);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &result.response);
  if (onProgress) {
    static_assert(std::is_same_v<PostXferCallback, curl_xferinfo_callback>);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, target.xferCallbackData);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  }

  ExtendCrashDeadline(timeOutSec);
  result.curlCode = curl_easy_perform(curl);
  long responseCode = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &responseCode);
  result.responseCode = static_cast<int32_t>(responseCode);
  if (result.curlCode != CURLE_OK) {
    result.status = kTransferFailed;
  } else if (responseCode / 100 != 2) {
    result.status = kRefused;
  }
  return result;
}

}  // namespace quennet::varnit
