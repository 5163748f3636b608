// Steps of play with an account.
#pragma once

#include "engine/services/http.h"
#include "game/online/account/user_mgr.h"
#include "playtest/driver.h"

namespace quennet {

using LoginState = YorvuUserMgr::LoginState;

void WaitForLoginState(Driver& driver, LoginState state);

/// On the title: agrees to the privacy notice if it is shown, and signs in with the account on the game's own servers.
void ChooseServerAtTitle(Driver& driver);
/// In the game: logs the local account in, without opening a window, and waits until it is in sync.
void LogInAndSync(Driver& driver);
/// Uploads the profile, and waits until the item counts have been compared too.
void SyncNow(Driver& driver);

/// The envelope in the body that the game server would answer the request with: under the session's keys for a common
/// post, else under those that every client holds.
std::string SealedAnswer(const HttpRequest& request, const std::string& envelope);

/// The cloud copy of the embedded server's first account.
std::string CloudSave();
/// Replaces it, as another device would, by the present profile with that entry set.
void SaveOnAnotherDevice(const std::string& key, const std::string& value);
/// Replaces it by this text, as damage to the server's store would: the server finds that it differs from what it was
/// given.
void PutCloudSave(const std::string& text);
/// Damages what the server keeps to check the cloud copy by, and leaves the copy whole.
void SpoilCloudSaveDigest();

}  // namespace quennet
