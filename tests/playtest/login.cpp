/*
 * Logs in and syncs through YorvuUserMgr, and reads or alters the embedded server's database
 * directly to make the cloud copy differ from the game's. The sync steps return once the login
 * state is LoggedIn_SyncOk and two more steps have run; the store steps take effect at once,
 * without any wait.
 */
#include "playtest/login.h"

#include "base/crypto.h"
#include "base/json.h"
#include "base/sqlite.h"
#include "engine/services/prefs.h"
#include "game/core/game_launcher.h"
#include "game/core/game_main.h"
#include "game/core/player_data.h"
#include "game/online/net/server_setting.h"
#include "playtest/start.h"

namespace quennet {
namespace {

Database ServerDatabase() { return Database(ServerSetting::EmbeddedFolder() / "game.db"); }

}  // namespace

// A timeout by itself names just the state waited for, so the state actually reached is added to
// the message.
void WaitForLoginState(Driver& driver, LoginState state) {
  const auto now = [] { return YorvuUserMgr::Instance()->_loginState; };
  try {
    driver.WaitUntil(YorvuUserMgr::NameOf(state), [&] { return now() == state; });
  } catch (const Error& error) {
    Fail("{}\nThe login stands at {}.", error.what(), YorvuUserMgr::NameOf(now()));
  }
}

void ChooseServerAtTitle(Driver& driver) {
  if (!Prefs::Get().HasKey(GameLauncher::SaveLocalPrivateKey)) ConfirmPopup(driver);
  driver.Tap("title_loginPanel/btnPlatformLogin");
}

void LogInAndSync(Driver& driver) {
  YorvuUserMgr::Instance()->InitiateLogin();
  WaitForLoginState(driver, LoginState::LoggedIn_SyncOk);
  driver.Step(2);
}

void SyncNow(Driver& driver) {
  YorvuUserMgr::TrySyncPlayerSaveData(YorvuUserMgr::ForceSyncType::None, true);
  WaitForLoginState(driver, LoginState::LoggedIn_SyncOk);
  driver.Step(2);
}

std::string SealedAnswer(const HttpRequest& request, const std::string& envelope) {
  const ServerSetting::Link& link = ServerSetting::Instance()->game;
  // With the slash, a longer name that merely ends in commonPostURL does not match.
  const bool inSession = request.url.ends_with(std::string("/") + ServerSetting::commonPostURL);
  const KeyTexts& keys = inSession ? link.sharedKeys : link.credentials.clientKeys;
  return JsonText({{"data", AesHelper::AesEncrypt(envelope, keys.key, keys.iv)}});
}

std::string CloudSave() { return ServerDatabase().Run("SELECT saveData FROM players ORDER BY id")[0].Text(0); }

void SaveOnAnotherDevice(const std::string& key, const std::string& value) {
  PlayerData profile;
  profile.saveData = Game().playerData->saveData;
  profile.SetVal(key, value);
  const std::string text = profile.ToSaveStr();
  Database store = ServerDatabase();
  store.Run("UPDATE players SET saveData = ?, saveModel = 'Travel laptop' WHERE id = 1", {text});
  // As the server keeps what it is given.
  store.Run("REPLACE INTO saveDigests VALUES (1, ?)", {crypto::ToHex(crypto::Sha256(text))});
}

// The digest stays as it was, so it no longer fits a text that differs.
void PutCloudSave(const std::string& text) {
  ServerDatabase().Run("UPDATE players SET saveData = ? WHERE id = 1", {text});
}

// An x is no hex digit, so the digest changes whatever it began with and keeps its length: a3f0
// becomes x3f0.
void SpoilCloudSaveDigest() { ServerDatabase().Run("UPDATE saveDigests SET digest = 'x' || substr(digest, 2)"); }

}  // namespace quennet
