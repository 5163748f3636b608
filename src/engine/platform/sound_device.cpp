/*
 * Keeps streams in a fixed array where null marks a free slot, so a removal leaves the others in
 * place.
 */
#include "engine/platform/sound_device.h"

#include <algorithm>
#include <iterator>

namespace quennet {

bool StreamSlots::Add(SoundStream& stream) {
  // With slots 8 to 47 full, a stream that does not loop is refused even if 0 to 7 are free.
  const auto free = std::find(streams.begin() + (stream.loop ? 0 : kKeptForLoops), streams.end(), nullptr);
  if (free == streams.end()) return false;
  *free = &stream;
  return true;
}

void StreamSlots::Remove(SoundStream& stream) {
  const auto found = std::ranges::find(streams, &stream);
  if (found != streams.end()) *found = nullptr;
}

void StreamSlots::Collect(std::vector<SoundStream*>& heard) const {
  heard.clear();
  std::ranges::copy_if(streams, std::back_inserter(heard), [](const SoundStream* stream) { return stream; });
}

}  // namespace quennet
