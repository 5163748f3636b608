/*
 * Raises the error for a service that does not exist.
 */
#include "engine/service.h"

#include "base/error.h"

namespace quennet {

void FailNoService(const std::type_info& type) { Fail("there is no {} now", ReadableName(type.name())); }

}  // namespace quennet
