// Packs audio/: each tune is recorded once, kept in the cache, and added under its event paths.
#include <algorithm>
#include <atomic>
#include <exception>
#include <thread>
#include <vector>

#include "engine/audio/sound_event.h"
#include "pack/steps.h"
#include "pack/tune.h"

namespace quennet {
namespace {

struct SourceTune {
  Path file;
  Tune tune;
  /// The recording's path, both as a resource and under the cache.
  std::string recording;
  // Set on a recording thread and rethrown by AddEvents, which runs where the mistake can be given
  // its place.
  std::exception_ptr failure;
};

/// As `Packer::At`, but a `TuneError` tells its own line.
void AtTune(Packer& packer, const Place& place, const std::function<void()>& work) {
  packer.At(place, [&] {
    try {
      work();
    } catch (const TuneError& error) {
      packer.Mistake({place.file, error.line}, error.what());
    }
  });
}

std::vector<SourceTune> ReadTunes(Packer& packer) {
  std::vector<SourceTune> tunes;
  for (const Path& file : packer.Files("audio", ".abc")) {
    AtTune(packer, {file}, [&] {
      // The whole file is parsed before its first tune is kept, so a TuneError leaves none of that
      // file's tunes.
      for (const Tune& tune : ParseTunes(ReadFile(file))) {
        tunes.push_back({file, tune, "recordings/" + RecordingKey(tune) + ".ogg", nullptr});
      }
    });
  }
  return tunes;
}

// Records what the cache lacks, and returns only when all threads are done. `missing` points into
// `tunes`, which must not grow or shrink meanwhile.
void RecordMissing(std::vector<SourceTune>& tunes, const Path& cache) {
  std::vector<SourceTune*> missing;
  for (SourceTune& source : tunes) {
    if (!exists(cache / source.recording)) missing.push_back(&source);
  }
  // Longest first, so that no thread is left with one at the end.
  std::ranges::sort(missing, std::greater{}, [](const SourceTune* source) { return source->tune.abc.size(); });

  std::atomic<size_t> next = 0;
  const auto work = [&] {
    // Each fetch of `next` claims one index, so no two threads take the same entry.
    for (size_t i = next++; i < missing.size(); i = next++) {
      try {
        WriteFile(cache / missing[i]->recording, RecordTune(missing[i]->tune));
      } catch (const std::exception&) {
        // An exception that left the thread's function would end the program.
        missing[i]->failure = std::current_exception();
      }
    }
  };
  // hardware_concurrency may return 0. Declared last, the threads are joined before `next` and
  // `missing`, which they use, are destroyed.
  std::vector<std::jthread> workers(std::max(1U, std::thread::hardware_concurrency()));
  for (std::jthread& worker : workers) worker = std::jthread(work);
}

void AddEvents(Packer& packer, const SourceTune& source) {
  if (source.failure) std::rethrow_exception(source.failure);
  const Place place{source.file, source.tune.line};
  // Tunes with the same key share one recording, which is added only once.
  if (!packer.Has(ResourceKind::Sound, source.recording)) {
    packer.Add(ResourceKind::Sound, source.recording, ReadFile(packer.cache / source.recording), place);
  }
  const Path folder = source.file.parent_path().lexically_relative(packer.sources / "audio");
  const SoundEvent event{source.recording, source.tune.loop, source.tune.lowPassParameter};
  for (const std::string& title : source.tune.titles) {
    // The title is taken relative to the tune's folder under audio/: "bell" in audio/town/day.abc
    // becomes town/bell after the prefix, and in audio/day.abc, where the folder is ".", just
    // bell.
    const std::string path = std::string(kEventPrefix) + (folder / title).lexically_normal().string();
    packer.Add(ResourceKind::Sound, path, event.Serialize(), place);
  }
}

}  // namespace

void PackSounds(Packer& packer) {
  std::vector<SourceTune> tunes = ReadTunes(packer);
  RecordMissing(tunes, packer.cache);
  // Back on one thread, so the packer is never touched by the recording threads.
  for (const SourceTune& source : tunes) {
    AtTune(packer, {source.file, source.tune.line}, [&] { AddEvents(packer, source); });
  }
}

}  // namespace quennet
