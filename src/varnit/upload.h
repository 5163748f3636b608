// One blocking HTTP POST.
#pragma once

#include <string>
#include <string_view>

#include "varnit/varnit.h"

namespace quennet::varnit {

struct UploadResult {
  Status status = kOk;
  uint32_t curlCode = 0;
  int32_t responseCode = 0;
  std::string response;
};

UploadResult Upload(std::string_view payload, const ReportPostTarget& target, PostXferCallback onProgress);

}  // namespace quennet::varnit
