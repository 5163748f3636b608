// The whole game with its embedded servers.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/json.h"
#include "engine/services/http.h"
#include "engine/services/prefs.h"
#include "game/core/game_main.h"
#include "game/core/player_data.h"
#include "game/online/net/server_manager.h"
#include "game/online/net/server_setting.h"
#include "playtest/login.h"
#include "playtest/start.h"

namespace quennet {

class OnlineTest : public testing::Test {
 protected:
  void StartLoggedIn() {
    StartInTown(driver);
    LogInAndSync(driver);
  }

  static PlayerData& Profile() { return *Game().playerData; }
  static YorvuUserMgr& User() { return *YorvuUserMgr::Instance(); }

  /// From now on every request gets this body.
  static void AnswerWith(const std::string& body) {
    Http::Get().standIn = [body](const HttpRequest&) { return HttpResponse{200, body}; };
  }
  /// A body that holds the envelope under the keys that every client holds.
  static std::string Encrypted(const std::string& envelope) {
    const KeyTexts& keys = ServerSetting::Instance()->game.credentials.clientKeys;
    return JsonText({{"data", AesHelper::AesEncrypt(envelope, keys.key, keys.iv)}});
  }
  /// From now on every request gets this result, sealed as the game server would seal it.
  static void AnswerWithResult(const Json& result) {
    const std::string envelope = JsonText({{"state", 1}, {"resultData", result}});
    Http::Get().standIn = [envelope](const HttpRequest& request) {
      return HttpResponse{200, SealedAnswer(request, envelope)};
    };
  }

  Driver driver;
};

}  // namespace quennet
