/*
 * Reduces a mangled type name to its last part, so `quennet::TimerMgr` gives "TimerMgr"; a name
 * that cannot be demangled is returned raw.
 */
#include "framework/singleton.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "base/text.h"

namespace quennet {

std::string SimpleTypeName(const std::type_info& type) {
  const std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr),
                                                    std::free);
  return name ? Split(name.get(), "::").Last() : type.name();
}

}  // namespace quennet
