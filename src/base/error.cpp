#include "base/error.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <cstdlib>
#include <memory>

namespace quennet {
namespace {

constexpr int kMaxFrames = 32;

std::string FunctionAt(void* address) {
  Dl_info info{};
  if (!dladdr(address, &info) || !info.dli_sname) {
    return fmt::format("+{:#x}", static_cast<char*>(address) - static_cast<char*>(info.dli_fbase));
  }
  const std::string name = ReadableName(info.dli_sname);
  return name.substr(0, name.find_first_of("(<["));
}

}  // namespace

std::string ReadableName(const char* encoded) {
  const std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(encoded, nullptr, nullptr, nullptr),
                                                         &std::free);
  return name ? name.get() : encoded;
}

StackTrace::StackTrace() : frames(kMaxFrames) { frames.resize(backtrace(frames.data(), kMaxFrames)); }

std::string StackTrace::Text() const {
  std::string text;
  for (size_t i = 1; i < frames.size(); ++i) {
    const std::string name = FunctionAt(frames[i]);
    if (name.find("quennet::") != std::string::npos || name.starts_with('+')) text += name + '\n';
  }
  return text;
}

}  // namespace quennet
