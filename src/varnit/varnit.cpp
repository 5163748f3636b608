#include "varnit/varnit.h"

#include <atomic>
#include <deque>
#include <span>
#include <utility>

#include "varnit/crash_catcher.h"
#include "varnit/report_format.h"
#include "varnit/serde.h"
#include "varnit/upload.h"

namespace quennet::varnit {
namespace {

using native::Utf8View;

/// Owns the bytes behind the views that the library hands out.
class TemporaryStorage {
 public:
  Utf8View Keep(std::string bytes) {
    if (bytes.empty()) return {};
    _totalBytes += std::ssize(bytes);
    return Utf8View::Of(_pages.emplace_back(std::move(bytes)));
  }

  native::Temporary_Storage_State Mark() const {
    if (_pages.empty()) return {};
    return {_pages.back().data(), std::ssize(_pages.back()), _totalBytes};
  }

  void Release(const native::Temporary_Storage_State& mark) {
    while (!_pages.empty() && _totalBytes > mark.total_bytes_occupied) {
      _totalBytes -= std::ssize(_pages.back());
      _pages.pop_back();
    }
  }

 private:
  std::deque<std::string> _pages;
  int64_t _totalBytes = 0;
};

// The crash handler's thread has its own, so it never meets one that a crash left half changed.
thread_local TemporaryStorage temporary;
std::atomic<native::LoggerDelegate> currentLogger = nullptr;
bool running = false;

/// Keeps exceptions from crossing the C interface.
int32_t Guarded(auto work) {
  try {
    return work();
  } catch (const std::exception& error) {
    native::SendLog(currentLogger, native::Log_Flags::LF_ERROR, error.what());
    return kFailed;
  }
}

/// Hands out the text that `write` makes, or an empty view if that fails.
int32_t Produce(bool inputIsValid, Utf8View* output, auto write) {
  if (!output) return kOutputNull;
  *output = {};
  if (!inputIsValid) return kInvalidInput;
  return Guarded([&] {
    *output = temporary.Keep(write());
    return kOk;
  });
}

bool IsValid(const ReportContent* content) {
  return content && content->pubS.View().size() == kReportKeySize &&
         (content->entryCount == 0 || (content->entryCount > 0 && content->pEntries));
}

Report ToReport(const ReportContent& content) {
  Report report{content.appName.ToString(),
                content.appVersion.ToString(),
                content.flags,
                content.nativeCtx,
                content.clockSeq,
                {}};
  for (const auto& entry : std::span(content.pEntries, content.entryCount)) {
    report.files.push_back({entry.name.ToString(), entry.content.ToString()});
  }
  return report;
}

}  // namespace

int32_t varnit_init(const InitParams* initParams, native::LoggerDelegate logger, CrashHandler crashHandler) {
  if (!initParams) return kInvalidInput;
  currentLogger = logger;
  return Guarded([&] {
    SetCrashHandler(crashHandler);
    const bool wasRunning = std::exchange(running, logger || crashHandler);
    if (!running) temporary.Release({});
    return wasRunning && running ? kRefreshed : kOk;
  });
}

int32_t varnit_hullo(int32_t a, int32_t b) { return static_cast<int32_t>(int64_t{a} + b); }

__attribute__((no_sanitize("undefined"))) int32_t varnit_write_null() {
  volatile int32_t* volatile nowhere = nullptr;
  *nowhere = 0;  // NOLINT(clang-analyzer-core.NullDereference)
  return kFailed;
}

int32_t varnit_get_temp_mark(native::Temporary_Storage_State* opMarker) {
  if (!opMarker) return kOutputNull;
  *opMarker = temporary.Mark();
  return kOk;
}

int32_t varnit_reset_temp(const native::Temporary_Storage_State* pMarker) {
  temporary.Release(pMarker ? *pMarker : native::Temporary_Storage_State());
  return kOk;
}

int32_t varnit_utf16_to_utf8(const char16_t* pWideStr, int32_t pWideCount, Utf8View* pOutput) {
  return Produce(pWideCount == 0 || (pWideCount > 0 && pWideStr), pOutput, [&] {
    return ToUtf8({pWideStr, static_cast<size_t>(pWideCount)});
  });
}

int32_t varnit_serde_hostInfo(const HostSystemInfo* pInfo, Utf8View* pOutput) {
  return Produce(pInfo != nullptr, pOutput, [&] { return Serialize(*pInfo); });
}

int32_t varnit_serde_gameReport(const GameReport* pRep, Utf8View* pOutput) {
  return Produce(pRep != nullptr, pOutput, [&] { return Serialize(*pRep); });
}

int32_t varnit_compose_and_encrypt_report(const ReportContent* pInput, Utf8View* pOutputJson) {
  return Produce(IsValid(pInput), pOutputJson, [&] { return SealReport(ToReport(*pInput), pInput->pubS.View()); });
}

int32_t varnit_post_report_payload(const Utf8View* pJsonPayload, const ReportPostTarget* pPost,
                                   PostXferCallback xferCallback, ReportPostResult* pOutput) {
  if (!pOutput) return kOutputNull;
  *pOutput = {};
  if (!pJsonPayload || !pJsonPayload->IsValid() || !pPost) return kInvalidInput;
  return Guarded([&] {
    UploadResult result = Upload(pJsonPayload->View(), *pPost, xferCallback);
    *pOutput = {result.curlCode, result.responseCode, temporary.Keep(std::move(result.response))};
    return result.status;
  });
}

int32_t varnit_compose_encrypt_post_report(const ReportContent* pInput, const ReportPostTarget* pPost,
                                           PostXferCallback xferCallback, ReportPostResult* pOutput) {
  if (!pOutput) return kOutputNull;
  *pOutput = {};
  Utf8View payload;
  if (const int32_t status = varnit_compose_and_encrypt_report(pInput, &payload); status != kOk) return status;
  return varnit_post_report_payload(&payload, pPost, xferCallback, pOutput);
}

}  // namespace quennet::varnit
