// What the host's sign-in reports.
#pragma once

#include <string_view>

namespace quennet {

enum class LoginT { loginSuccess, loginFail, logout };
enum class LoginMethod { Guest, Google, Facebook, Xspace };

constexpr std::string_view NameOf(LoginT result) {
  return result == LoginT::loginSuccess ? "loginSuccess" : result == LoginT::loginFail ? "loginFail" : "logout";
}

}  // namespace quennet
