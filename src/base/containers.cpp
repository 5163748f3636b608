#include "base/dictionary.h"
#include "base/error.h"
#include "base/list.h"
#include "base/owned.h"

namespace quennet {

void FailIndex(long index, long count) { Fail("index {} is out of range for a list of {}", index, count); }

void FailKey(std::string_view key) { Fail("the key '{}' is not in the dictionary", key); }

void FailEmptyOwner() { Fail("the object does not exist yet"); }

}  // namespace quennet
