// The error panel, and the reports that go out after an error, after a crash or when the player asks.
#pragma once

#include <optional>
#include <string>

#include "base/log.h"
#include "framework/collections/ring_buffer.h"
#include "game/core/topic.h"

namespace quennet {

namespace native {
struct Utf8View;
}
namespace varnit {
struct ReportContent;
struct ReportPostTarget;
}  // namespace varnit
struct JUtf8String;

struct VT_LogEntry {
  std::string stackTrace;
  std::string message;
  LogType type = LogType::Log;
  int frameIndex = 0;
};

class ErrorReports : public Topic {
 public:
  using Topic::Topic;

  /// Starts and stops the report library.
  void VT_OnAwake();
  void VT_OnDestroy();

  /// The whole work of the controller's log hook: keeps warnings and errors, and opens the panel for an error.
  void OnLog(const LogEntry& entry);
  void InitErrorPanel();
  /// Stops the game. The first error of a run is reported.
  void OpenErrorPanel(const std::string& title, const std::string& info);
  /// The player's own report; a pop-up tells how it went.
  void VT_GenerateAndSendReport();
  /// The scene's dump, the stage and the run's save. Empty while the library is not running.
  std::string VT_PrepareGameSaveText(bool createNew);

  void QuitApp();
  void Debug_LogError();
  void Debug_NativeCrash();

  /// The view lasts until the next post. It is empty when composing failed.
  JUtf8String VT_GenerateReportPayload(const std::string& gameDataText, const std::string& userMsg,
                                       const std::string& userContact, const std::string& stackTrace);
  JUtf8String VT_GenerateReportPayload(bool createNewGameSaveText, const std::exception* exception);
  /// Blocks until the server has answered, and tells whether it took the report.
  bool VT_PostReportToServer(JUtf8String payload);

  bool _yorvu_quitAppRequested = false;

 private:
  static int32_t VT_NativeCrashHandler(const native::Utf8View* traces, int64_t traceCount);
  varnit::ReportContent VT_GetDefaultReportContent() const;
  varnit::ReportPostTarget VT_GetDefaultReportPostTarget() const;
  bool SendReport(const std::string& trace);
  std::string DescribeRun() const;
  std::string LogText() const;

  bool _vt_initOk = false;
  bool _vt_sentErrorReport = false;
  std::optional<RingBuffer<VT_LogEntry>> _vt_logs;
  std::string _vt_lastValidSaveText;
};

}  // namespace quennet
