// The game's clock: the server's time plus what has run since, or the device's time until a server has answered.
#pragma once

#include <cstdint>

#include "base/date_time.h"
#include "engine/scene/node.h"

namespace quennet {

/// It also measures the time played, for the statistics.
class GameTimeManager : public Component {
 public:
  /// The one on the controller's node.
  static GameTimeManager& Get();

  static int64_t NowTimeUnix() { return Get().GetCurTime(); }
  static DateTime NowTimeDateTime_UTC() { return UnixSecondsToDateTimeUtc(NowTimeUnix()); }
  static DateTime NowTimeDateTime_Local() { return ToLocal(NowTimeDateTime_UTC()); }
  static DateTime NowTimeDateTime_Local_Zero() { return NowTimeDateTime_Local().Date(); }
  /// What the device itself believes.
  static DateTime DeviceNow_Local();

  /// A time outside the calendar gives a warning and 1970.
  static DateTime UnixSecondsToDateTimeUtc(int64_t seconds);
  /// By the device's time zone.
  static DateTime ToLocal(DateTime utc);
  static DateTime ToUtc(DateTime local);

  void Describe(Properties& properties) override;

  /// Unix seconds; 0 or less stands for the device's time.
  void InitData(int64_t serverTime);
  void SetServerTime(int64_t serverTime);

  int64_t GetCurTime() const;
  int64_t GetCurMillisecondTime() const;
  /// The seconds played in this run, by the Unix time at which each UTC day began.
  Dictionary<int64_t, float> GetRunTimeByDate() const;

  bool isInit = false;

 private:
  void OnAwake() override;
  void OnUpdate() override;
  void OnDestroy() override;
  void OnApplicationFocus(bool focused);
  void Anchor(const char* caller, int64_t serverTime);

  int64_t curServerTime = 0;
  /// The seconds that have run since each anchor. In single precision the clock would drift within hours.
  Dictionary<int64_t, double> allTimeDict;
  float uploadToStasticsInterval = 1;
  float curUploadToStasticsTime = 0;
};

}  // namespace quennet
