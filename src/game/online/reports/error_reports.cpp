/*
 * Keeps recent warnings and errors, shows the error panel, and packs and posts reports through the
 * Varnit library. OnLog stores an entry and passes errors to OpenErrorPanel, which halts the game
 * and sends one automatic report. That path, the player's own report and the native crash handler
 * meet in SendReport, which gathers the save text, composes the payload and posts it. The flag
 * _vt_initOk, set in VT_OnAwake and cleared in VT_OnDestroy, decides whether the panel and the
 * player can send.
 */
#include "game/online/reports/error_reports.h"

#include "base/breadcrumb.h"
#include "base/numbers.h"
#include "engine/services/application.h"
#include "engine/services/prefs.h"
#include "engine/services/time.h"
#include "framework/native/varnit.h"
#include "game/battle/locks.h"
#include "game/core/diagnostics.h"
#include "game/core/game_main.h"
#include "game/core/player_data.h"
#include "game/core/popups.h"
#include "game/core/run_save.h"
#include "game/core/run_state.h"
#include "game/core/scene_roots.h"
#include "game/core/ui_helpers.h"
#include "game/map/map_config.h"
#include "game/map/map_hero.h"
#include "game/online/net/server_setting.h"
#include "game/online/panel_motion.h"
#include "game/online/statistics/statistics_collector.h"
#include "game/runes/enemy_rune.h"
#include "game/runes/rune.h"

namespace quennet {
namespace {

constexpr int kLogsKept = 96;
constexpr int kPostTimeoutSeconds = 100;
constexpr float kFoldedHeight = 4;
constexpr float kUnfoldedHeight = 13;

// The names must stand in the order of LogType's numbers. A number past the end throws instead of
// reading beyond the array.
const char* NameOf(LogType type) {
  return std::array{"Error", "Assert", "Warning", "Log", "Exception"}.at(Number(type));
}

// Puts an underscore after each id, the last one included: ids 3 and 12 give "3_12_" and a line
// break. An empty list gives just the line break.
template <class Runes>
std::string IdLine(const Runes& runes) {
  std::string line;
  for (const auto& rune : runes) line += fmt::format("{}_", rune->id);
  return line + "\r\n";
}

// The player's save comes first. The run's save follows after a blank line, and only if there is
// one.
std::string StoredSaves() {
  const std::string run = RunSave::GetSavedBattle();
  return Prefs::Get().GetString(PlayerData::SaveFileKey) + (run.empty() ? "" : "\n\n" + run);
}

void Unfold(Ref<Node> container, bool unfolded) {
  container->sizeDelta.y = unfolded ? kUnfoldedHeight : kFoldedHeight;
  Show(container, "btn_desc", !unfolded);
  Show(container, "ctn_desc", unfolded);
}

}  // namespace

void ErrorReports::VT_OnAwake() {
  _vt_sentErrorReport = false;
  try {
    const Varnit::InitParams parameters = {};
    const int status = Varnit::varnit_init(&parameters, Varnit::LogToEngineConsole, VT_NativeCrashHandler);
    Log::Info("[varnit] awake ret: {}", status);
    // With any other status the flag stays false: errors still open the panel, but it sends
    // nothing.
    if (status != 0 && status != 1) return;
    // This starts an empty ring, so entries from before an earlier shutdown are dropped.
    _vt_logs.emplace(kLogsKept);
    _vt_initOk = true;
  } catch (const std::exception& error) {
    Log::Info("[varnit] awake failed: {}", error.what());
  }
}

void ErrorReports::VT_OnDestroy() {
  const Varnit::InitParams parameters = {};
  Varnit::varnit_init(&parameters, nullptr, nullptr);
  // The kept entries and the last save text stay in memory; it is this flag that stops further
  // reports from the panel and the player.
  _vt_initOk = false;
}

// The error panel.

void ErrorReports::OnLog(const LogEntry& entry) {
  // Plain log lines are dropped first, so they can't use up the places meant for warnings and
  // errors.
  if (!entry.IsError() && entry.type != LogType::Warning) return;
  // The entry has to be stored before the panel opens, because the report sent from there includes
  // these logs and would otherwise lack the error that caused it.
  if (_vt_logs) _vt_logs->PushBack({entry.stackTrace, entry.message, entry.type, Time::Get().frameCount});
  if (entry.IsError()) OpenErrorPanel(entry.message, entry.stackTrace);
}

void ErrorReports::InitErrorPanel() {
  const Ref<Node> container = game.roots->uiRoot->Find("ErrorPanel/ctn");
  OnClick(container, "btn_quit", [] { Application::Get().Quit(); });
  OnClick(container, "btn_desc", [container] { Unfold(container, true); });
  OnClick(container, "btn_copySave", [this, container] {
    BounceInRealTime(container->Find("btn_copySave"));
    // The text is made afresh at the tap, and is empty while the library is not running.
    Application::Get().SetClipboard(VT_PrepareGameSaveText(true));
  });
}

void ErrorReports::OpenErrorPanel(const std::string& title, const std::string& info) {
  if (title.starts_with("[EGL]")) return;  // The graphics driver's complaints are harmless.

  game.SetEnabled(false);
  InitErrorPanel();  // The error may have come before the interface was built.
  const Ref<Node> container = Show(game.roots->uiRoot, "ErrorPanel")->Find("ctn");
  const std::string header = "ErrorPanel\n\n" + DescribeRun();
  SetText(container, "ctn_desc/desc/tmp_desc",
          fmt::format("{}<color=#FF0000>{}</color>\r\n\r\n{}", header, title, info));
  Unfold(container, false);

  // The flag is set before sending, so an error logged during composing or posting can open the
  // panel but can't start a second report. While the library is not running the flag is left
  // untouched.
  if (!_vt_initOk || std::exchange(_vt_sentErrorReport, true)) return;
  // Title and info go in twice: {1} and {2} repeat the same two arguments after the header's first
  // block.
  SendReport(fmt::format("{0}{1}\n\n{2}\n\n{1}\n{2}", header, title, info));
}

std::string ErrorReports::DescribeRun() const {
  const RunState& run = *game.run;
  // Both the player data and the hero's training entry may be missing; level and star are then
  // printed as 0.
  const auto training = game.playerData ? game.playerData->id2charaTrain.GetOr(run.nowCharaId) : nullptr;
  const HexPoint point = game.mapHero->path_playerNowPoint;
  return fmt::format("Map:{}  Simulate:{}\nPoint:({},{})\nChara:{}  Lv:{} Star:{}\n\n{}{}", game.mapConfig->nowMapId,
                     run.isAbyssSimulating ? 1 : 0, point.x, point.y, run.nowCharaId, training ? training->lv : 0,
                     training ? training->star : 0, IdLine(run.nowRuneList), IdLine(game.locks->enemyRuneList));
}

// Reports.

void ErrorReports::VT_GenerateAndSendReport() {
  // The checks come first, so nothing is posted once an automatic report has been tried, and the
  // pop-up then shows the failure text. A report sent here leaves the flag alone, so the player
  // can send another.
  const bool sent = _vt_initOk && !_vt_sentErrorReport &&
                    SendReport("User Tap Report Btn" + DescribeRun() + "Self UpLoad\nSelf UpLoad");
  game.popups->CallHintPopwindow(
      {.title = Tr("config_account_report"),
       .descBefore = Tr(sent ? "config_account_reportSent" : "config_account_reportFailed")});
}

// It is static because the library takes a plain function, hence the way back through Game(). It
// doesn't look at _vt_sentErrorReport, so a crash is reported even after an earlier error. It
// returns 0 whether or not the report went out.
int32_t ErrorReports::VT_NativeCrashHandler(const native::Utf8View* traces, int64_t traceCount) {
  std::string trace = "NativeCrash\n";
  for (const native::Utf8View& line : std::span(traces, traceCount)) trace += line.ToString() + "\n";
  Guard([&] { Game().reports->SendReport(trace); });
  return 0;
}

bool ErrorReports::SendReport(const std::string& trace) {
  return VT_PostReportToServer(VT_GenerateReportPayload(VT_PrepareGameSaveText(true), "", "", trace));
}

std::string ErrorReports::VT_PrepareGameSaveText(bool createNew) {
  if (!_vt_initOk) return "";
  if (!createNew) return _vt_lastValidSaveText;
  try {
    // The cached text is replaced only once the whole new text has been built. If reading the
    // scene or the save throws, the previous text is still intact and is returned.
    _vt_lastValidSaveText = fmt::format("{}\nStageHex: 0x{:X}\n{}", PrintNowScene(),
                                        StatisticsCollector::Instance()->_vt_stagePayload, RunSave::GetSavedBattle());
  } catch (const std::exception&) {
    // The last good text is better than none.
  }
  return _vt_lastValidSaveText;
}

// Gives an empty text if the ring was never made. An entry starts like "[Warning]@120: message",
// where 120 is the frame in which it was logged.
std::string ErrorReports::LogText() const {
  std::string text;
  if (!_vt_logs) return text;
  for (const VT_LogEntry& entry : *_vt_logs) {
    text +=
        fmt::format("[{}]@{}: {}\n{}\n\n---\n", NameOf(entry.type), entry.frameIndex, entry.message, entry.stackTrace);
  }
  return text;
}

// Holds just the fields that are the same for each report. The flags and the entries are filled in
// by VT_GenerateReportPayload.
varnit::ReportContent ErrorReports::VT_GetDefaultReportContent() const {
  return {.pubS = JUtf8String(ServerSetting::Instance()->reportPublicKey),
          .appName = Varnit::ToJUtf8("QNNT"),
          .appVersion = Varnit::ToJUtf8(ClientVersion()),
          .clockSeq = Time::Get().frameCount};
}

varnit::ReportPostTarget ErrorReports::VT_GetDefaultReportPostTarget() const {
  return {.toUrl = Varnit::ToJUtf8(ServerSetting::Instance()->reportURL), .timeOutSec = kPostTimeoutSeconds};
}

JUtf8String ErrorReports::VT_GenerateReportPayload(const std::string& gameDataText, const std::string& userMsg,
                                                   const std::string& userContact, const std::string& stackTrace) {
  using Varnit::ToJUtf8;
  const Varnit::GameReport report = {
      Varnit::HostSystemInfo::ReadFromEngine({.uniqueIdentifier = Application::Get().DeviceId()}), ToJUtf8(userMsg),
      ToJUtf8(userContact), ToJUtf8(stackTrace)};
  JUtf8String serialised;
  // The report is serialised first because its bytes become the entry report.bin below.
  Varnit::varnit_serde_gameReport(&report, &serialised);
  const Varnit::AppReportData_MultiFileToc_Entry entries[] = {{ToJUtf8(gameDataText), ToJUtf8("data.txt")},
                                                              {serialised, ToJUtf8("report.bin")},
                                                              {ToJUtf8(LogText()), ToJUtf8("logs.log")},
                                                              {ToJUtf8(StoredSaves()), ToJUtf8("save.txt")}};
  Varnit::ReportContent content = VT_GetDefaultReportContent();
  // The stage sits above the lowest byte: stage 3 gives 3 * 256 + 1 = 769, or 0x301.
  content.flags = Number(StatisticsCollector::CurrentStage()) * 256 + 1;
  // The content only points at the local array, so composing has to finish before this method
  // returns.
  content.pEntries = entries;
  content.entryCount = std::size(entries);
  JUtf8String payload;
  return Varnit::varnit_compose_and_encrypt_report(&content, &payload) == 0 ? payload : JUtf8String();
}

JUtf8String ErrorReports::VT_GenerateReportPayload(bool createNewGameSaveText, const std::exception* exception) {
  std::string trace;
  if (exception) {
    // Only the game's own Error carries a stack; for other exceptions that part stays blank.
    // Without an exception the whole trace is empty.
    const auto* located = dynamic_cast<const Error*>(exception);
    trace = fmt::format("Exception\n{}\nSource: {}\nStackTrace:\n{}\n", exception->what(), typeid(*exception).name(),
                        located ? located->stack.Text() : "");
  }
  return VT_GenerateReportPayload(VT_PrepareGameSaveText(createNewGameSaveText), "", "", trace);
}

bool ErrorReports::VT_PostReportToServer(JUtf8String payload) {
  Log::Info("VT_PostReportToServer...");
  ServerSetting::Instance()->ShareTime();
  const Varnit::ReportPostTarget target = VT_GetDefaultReportPostTarget();
  Varnit::ReportPostResult result;
  const int status = Varnit::varnit_post_report_payload(&payload, &target, nullptr, &result);
  Log::Info("ret: {}, curlCode: {}, responseCode: {}, response: [{}]", status, result.curlCode, result.responseCode,
            result.response.View());
  // Comes after the post and the log line, as the payload and the response may be views into the
  // library's temporary memory.
  Varnit::varnit_reset_temp(nullptr);
  // Both the transfer and the answer must succeed: 204 / 100 is 2 and counts as taken, while 302
  // or 500 does not.
  return status == 0 && result.responseCode / 100 == 2;
}

void ErrorReports::QuitApp() {
  Breadcrumb("yorvu GameMain._yorvu_quitAppRequested");
  // Set before Quit, so that code running during the shutdown already sees it.
  _yorvu_quitAppRequested = true;
  Application::Get().Quit();
}

void ErrorReports::Debug_LogError() {
  // Being an error, this line goes through OnLog like a real one: it opens the panel and may use
  // up the automatic report.
  Log::Error("bulabula");
  Log::Info("uts: {}", Clock::Get().UnixMilliseconds() / 1000);
}

void ErrorReports::Debug_NativeCrash() { Varnit::varnit_write_null(); }

}  // namespace quennet
