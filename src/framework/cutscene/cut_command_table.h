// The commands that cut-scene scripts call by name. The game supplies them.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "base/list.h"

namespace quennet {

struct CutArguments {
  List<float> argList;
  /// With a text, the numbers do not count.
  std::optional<std::string> strArg;
};

class CutCommandTable {
 public:
  /// The result is a predicate's answer; an action gives false.
  using Command = std::function<bool(const CutArguments&)>;
  enum class Kind { Action, Predicate };

  /// `callable` takes nothing, one to four floats or one `const std::string&`. If it returns bool it is a predicate,
  /// for `WaitIf` lines; otherwise an action, for `Einvoke` lines.
  template <class Callable>
  void Add(const std::string& name, Callable callable) {
    AddTyped(name, std::function(std::move(callable)));
  }

  /// The command with exactly those parameters; empty when there is none.
  Command Find(const std::string& name, Kind kind, const CutArguments& arguments) const {
    const auto found = commands.find({name, kind, arguments.strArg ? kTakesText : arguments.argList.Count()});
    return found == commands.end() ? nullptr : found->second;
  }

 private:
  static constexpr int kTakesText = -1;
  static constexpr int kMaxFloats = 4;

  template <class Result, class... Parameters>
  void AddTyped(const std::string& name, std::function<Result(Parameters...)> function) {
    constexpr int count = sizeof...(Parameters);
    if constexpr ((std::is_same_v<Parameters, float> && ...)) {
      static_assert(count <= kMaxFloats);
      Store(name, count, [function](const CutArguments& arguments) {
        return [&]<size_t... I>(std::index_sequence<I...>) { return function(arguments.argList[I]...); }
        (std::index_sequence_for<Parameters...>());
      });
    } else {
      Store(name, kTakesText, [function](const CutArguments& arguments) { return function(*arguments.strArg); });
    }
  }

  template <class Call>
  void Store(const std::string& name, int parameters, Call call) {
    if constexpr (std::is_same_v<std::invoke_result_t<Call, CutArguments>, bool>) {
      commands[{name, Kind::Predicate, parameters}] = call;
    } else {
      commands[{name, Kind::Action, parameters}] = [call](const CutArguments& arguments) {
        call(arguments);
        return false;
      };
    }
  }

  /// By name, kind and the number of floats or `kTakesText`.
  std::map<std::tuple<std::string, Kind, int>, Command> commands;
};

}  // namespace quennet
