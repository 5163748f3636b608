// The C interface of the report library: it describes the host, seals and posts reports, and catches crashes.
// The views that it hands out lie in its temporary storage and last until `varnit_reset_temp` or the shut-down.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/native_abi.h"

namespace quennet::varnit {

/// What the entry points return.
enum Status : int32_t {
  kOk = 0,
  kRefreshed = 1,  ///< Started again while running.
  kInvalidInput = -1,
  kOutputNull = -2,
  kNoEndpoint = -3,
  kTransferFailed = -4,  ///< `curlCode` says why.
  kRefused = -5,         ///< The server answered, but not with success.
  kFailed = -6,          ///< The logger was told why.
};

struct InitParams {};
static_assert(sizeof(InitParams) == 1);

enum class GraphicsAPI : uint16_t {
  GAPI_unknown = 0,
  GAPI_d3d11 = 1,
  GAPI_d3d12 = 2,
  GAPI_metal = 4,
  GAPI_nvn = 5,
  GAPI_vulkan = 6,
  GAPI_glCore = 21,
  GAPI_gles2 = 22,
  GAPI_gles3 = 23,
};

struct HostSystemInfo {
  native::Utf8View deviceModel;
  native::Utf8View motherboard;
  native::Utf8View deviceOS;
  native::Utf8View systemGuid;
  native::Utf8View cpuName;
  int32_t cpuFrequency = 0;  ///< MHz
  int32_t cpuCoreCount = 0;
  uint64_t ramSize = 0;  ///< MB
  uint64_t commitTotal = 0;
  uint64_t commitPeak = 0;
  uint64_t workingSet = 0;  ///< bytes
  uint64_t workingSetPeak = 0;
  uint64_t procCommit = 0;  ///< bytes
  uint64_t procCommitPeak = 0;
  uint32_t procCount = 0;
  uint32_t threadCount = 0;
  int8_t ramLoad = 0;
  uint8_t padding0[7] = {};
  native::Utf8View userName;
  native::Utf8View deviceOwner;
  native::Utf8View osCountryCode;
  int16_t osTimeZone = 0;  ///< minutes east of UTC
  GraphicsAPI graphicsAPI = GraphicsAPI::GAPI_unknown;
  uint8_t padding1[4] = {};
  native::Utf8View gpuName;
  native::Utf8View gpuDriverVersion;
  uint64_t vramSize = 0;  ///< MB
  uint32_t gpuVendorID = 0;
  uint32_t gpuDeviceID = 0;
};
static_assert(sizeof(HostSystemInfo) == 264);
static_assert(offsetof(HostSystemInfo, motherboard) == 16 && offsetof(HostSystemInfo, deviceOS) == 32);
static_assert(offsetof(HostSystemInfo, systemGuid) == 48 && offsetof(HostSystemInfo, cpuName) == 64);
static_assert(offsetof(HostSystemInfo, cpuFrequency) == 80 && offsetof(HostSystemInfo, cpuCoreCount) == 84);
static_assert(offsetof(HostSystemInfo, ramSize) == 88 && offsetof(HostSystemInfo, commitTotal) == 96);
static_assert(offsetof(HostSystemInfo, commitPeak) == 104 && offsetof(HostSystemInfo, workingSet) == 112);
static_assert(offsetof(HostSystemInfo, workingSetPeak) == 120 && offsetof(HostSystemInfo, procCommit) == 128);
static_assert(offsetof(HostSystemInfo, procCommitPeak) == 136 && offsetof(HostSystemInfo, procCount) == 144);
static_assert(offsetof(HostSystemInfo, threadCount) == 148 && offsetof(HostSystemInfo, ramLoad) == 152);
static_assert(offsetof(HostSystemInfo, userName) == 160 && offsetof(HostSystemInfo, deviceOwner) == 176);
static_assert(offsetof(HostSystemInfo, osCountryCode) == 192 && offsetof(HostSystemInfo, osTimeZone) == 208);
static_assert(offsetof(HostSystemInfo, graphicsAPI) == 210 && offsetof(HostSystemInfo, gpuName) == 216);
static_assert(offsetof(HostSystemInfo, gpuDriverVersion) == 232 && offsetof(HostSystemInfo, vramSize) == 248);
static_assert(offsetof(HostSystemInfo, gpuVendorID) == 256 && offsetof(HostSystemInfo, gpuDeviceID) == 260);

struct GameReport {
  HostSystemInfo systemInfo;
  native::Utf8View userMsg;
  native::Utf8View userContact;
  native::Utf8View stackTrace;
};
static_assert(sizeof(GameReport) == 312 && offsetof(GameReport, userMsg) == 264);
static_assert(offsetof(GameReport, userContact) == 280 && offsetof(GameReport, stackTrace) == 296);

/// One named file of a report.
struct AppReportData_MultiFileToc_Entry {
  native::Utf8View content;
  native::Utf8View name;
};
static_assert(sizeof(AppReportData_MultiFileToc_Entry) == 32 && offsetof(AppReportData_MultiFileToc_Entry, name) == 16);

struct ReportContent {
  native::Utf8View pubS;  ///< The server's X25519 public key, 32 raw bytes.
  native::Utf8View appName;
  native::Utf8View appVersion;
  const AppReportData_MultiFileToc_Entry* pEntries = nullptr;
  int32_t entryCount = 0;
  int32_t flags = 0;
  intptr_t nativeCtx = 0;
  int32_t clockSeq = 0;
};
static_assert(sizeof(ReportContent) == 80);
static_assert(offsetof(ReportContent, appName) == 16 && offsetof(ReportContent, appVersion) == 32);
static_assert(offsetof(ReportContent, pEntries) == 48 && offsetof(ReportContent, entryCount) == 56);
static_assert(offsetof(ReportContent, flags) == 60 && offsetof(ReportContent, nativeCtx) == 64);
static_assert(offsetof(ReportContent, clockSeq) == 72);

struct ReportPostTarget {
  native::Utf8View toUrl;
  void* xferCallbackData = nullptr;
  int32_t timeOutSec = 0;
};
static_assert(sizeof(ReportPostTarget) == 32);
static_assert(offsetof(ReportPostTarget, xferCallbackData) == 16 && offsetof(ReportPostTarget, timeOutSec) == 24);

struct ReportPostResult {
  uint32_t curlCode = 0;
  int32_t responseCode = 0;
  native::Utf8View response;
};
static_assert(sizeof(ReportPostResult) == 24);
static_assert(offsetof(ReportPostResult, responseCode) == 4 && offsetof(ReportPostResult, response) == 8);

/// Runs on a thread of the library while the crashed thread stands still. The process ends afterwards.
using CrashHandler = int32_t (*)(const native::Utf8View* pTraces, int64_t traceCount);
/// Follows a transfer. Any answer but 0 gives it up.
using PostXferCallback = int32_t (*)(void* client, int64_t toDownload, int64_t downloaded, int64_t toUpload,
                                     int64_t uploaded);

extern "C" {

/// Starts the library with these callbacks or, given neither, stops it. The other calls work either way.
int32_t varnit_init(const InitParams* initParams, native::LoggerDelegate logger, CrashHandler crashHandler);
/// Answers the sum, to show that the library is alive.
int32_t varnit_hullo(int32_t a, int32_t b);
/// Crashes, to try out the crash handler.
int32_t varnit_write_null();

int32_t varnit_get_temp_mark(native::Temporary_Storage_State* opMarker);
/// Releases the views handed out since the mark, or all of them if there is none.
int32_t varnit_reset_temp(const native::Temporary_Storage_State* pMarker);

/// A lone surrogate becomes U+FFFD.
int32_t varnit_utf16_to_utf8(const char16_t* pWideStr, int32_t pWideCount, native::Utf8View* pOutput);
/// These two write a JSON object whose keys are the names of the record's fields.
int32_t varnit_serde_hostInfo(const HostSystemInfo* pInfo, native::Utf8View* pOutput);
int32_t varnit_serde_gameReport(const GameReport* pRep, native::Utf8View* pOutput);

/// Writes the payload that varnit/report_format.h describes.
int32_t varnit_compose_and_encrypt_report(const ReportContent* pInput, native::Utf8View* pOutputJson);
/// Posts the payload as JSON and waits for the answer. An empty address fails at once.
int32_t varnit_post_report_payload(const native::Utf8View* pJsonPayload, const ReportPostTarget* pPost,
                                   PostXferCallback xferCallback, ReportPostResult* pOutput);
int32_t varnit_compose_encrypt_post_report(const ReportContent* pInput, const ReportPostTarget* pPost,
                                           PostXferCallback xferCallback, ReportPostResult* pOutput);

}  // extern "C"

}  // namespace quennet::varnit
