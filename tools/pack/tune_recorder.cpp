// From ABC to MIDI (abc2midi), to samples (FluidSynth), through mastering, to Ogg Vorbis.
#include <fcntl.h>
#include <fluidsynth.h>
#include <fmt/format.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <regex>

#include "base/error.h"
#include "base/files.h"
#include "engine/audio/sound_event.h"
#include "engine/audio/sound_stream.h"
#include "pack/tune.h"

namespace quennet {
namespace {

/// Raise it with any change here that alters the recordings, so that cached ones are made again.
constexpr int kRecorderVersion = 2;

constexpr const char* kSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
constexpr float kLoudnessDb = -17;
constexpr float kPeakCeilingDb = -2;  // Leaves room for the encoder's overshoot.
constexpr float kPeakLimitDb = -1;    // What the decoded recording may reach.
constexpr float kOnsetDb = -30;       // This and the next are relative to the peak.
constexpr float kTailDb = -54;
constexpr float kSilenceDb = -90;
constexpr float kVorbisQuality = 0.4F;

using Frame = std::array<float, 2>;
using Samples = std::vector<Frame>;

constexpr size_t Frames(double seconds) { return static_cast<size_t>(seconds * kSampleRate); }
float Amplitude(float decibels) { return std::pow(10.0F, decibels / 20); }
float Level(const Frame& frame) { return std::max(std::abs(frame[0]), std::abs(frame[1])); }
float Peak(const Samples& samples) { return Level(std::ranges::max(samples, {}, Level)); }

void Scale(Frame& frame, float gain) {
  for (float& sample : frame) sample *= gain;
}

bool RunProgram(std::vector<const char*> arguments, const Path& output) {
  arguments.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t child = 0;
  const int error =
      posix_spawnp(&child, arguments[0], &actions, nullptr, const_cast<char**>(arguments.data()), environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  return error == 0 && waitpid(child, &status, 0) == child && status == 0;
}

/// A warning counts as a mistake too: a bar of the wrong length puts its voice out of step.
std::string ToMidi(const Tune& tune) {
  const TemporaryFolder folder;
  const Path abc = folder.path / "tune.abc";
  const Path midi = folder.path / "tune.mid";
  const Path log = folder.path / "log";
  WriteFile(abc, tune.abc);
  const bool ran = RunProgram({"abc2midi", abc.c_str(), "-o", midi.c_str()}, log);

  static const std::regex kComplaint(R"((?:Error|Warning) in line-char (\d+)-\d+ : (.*))");
  const std::string report = TryReadFile(log).value_or("");
  for (std::sregex_iterator it(report.begin(), report.end(), kComplaint), end; it != end; ++it) {
    const std::smatch& match = *it;
    // The layers of an effect need not end together.
    if (!tune.loop && match.str(2).find("quarter notes long") != std::string::npos) continue;
    const size_t line = std::clamp<size_t>(std::stoul(match[1]), 1, tune.sourceLines.size());
    throw TuneError(tune.sourceLines[line - 1], match[2]);
  }
  if (!ran) Fail("cannot run abc2midi (package abcmidi)");
  return TryReadFile(midi).value_or("");
}

int TicksPerBeat(const std::string& midi) {
  constexpr size_t kOffset = 12;
  if (midi.size() < kOffset + 2) Fail("the tune has no notes");
  return static_cast<uint8_t>(midi[kOffset]) << 8 | static_cast<uint8_t>(midi[kOffset + 1]);
}

struct Performance {
  Samples samples;       ///< Up to where the last note has died away.
  size_t writtenLength;  ///< Whole beats at the closing tempo, in frames.
};

Performance Perform(const std::string& midi) {
  constexpr size_t kBlock = Frames(0.1);
  constexpr size_t kLongestTail = Frames(4);
  const int ticksPerBeat = TicksPerBeat(midi);

  const std::unique_ptr<fluid_settings_t, void (*)(fluid_settings_t*)> settings(new_fluid_settings(),
                                                                                delete_fluid_settings);
  fluid_settings_setnum(settings.get(), "synth.sample-rate", kSampleRate);
  fluid_settings_setnum(settings.get(), "synth.reverb.room-size", 0.5);
  fluid_settings_setnum(settings.get(), "synth.reverb.damp", 0.4);
  fluid_settings_setint(settings.get(), "synth.chorus.active", 0);
  fluid_settings_setint(settings.get(), "synth.lock-memory", 0);
  fluid_settings_setint(settings.get(), "player.reset-synth", 0);
  const std::unique_ptr<fluid_synth_t, void (*)(fluid_synth_t*)> synth(new_fluid_synth(settings.get()),
                                                                       delete_fluid_synth);
  if (fluid_synth_sfload(synth.get(), kSoundFont, 1) == FLUID_FAILED) {
    Fail("cannot load the sound font {} (package timgm6mb-soundfont)", kSoundFont);
  }
  const std::unique_ptr<fluid_player_t, void (*)(fluid_player_t*)> player(new_fluid_player(synth.get()),
                                                                          delete_fluid_player);
  fluid_player_add_mem(player.get(), midi.data(), midi.size());
  fluid_player_play(player.get());

  Samples samples;
  Samples block(kBlock);
  const auto renderBlock = [&] {
    fluid_synth_write_float(synth.get(), kBlock, block.data(), 0, 2, block.data(), 1, 2);
    samples.insert(samples.end(), block.begin(), block.end());
  };
  renderBlock();  // The player reads the file only now.
  const double beats = std::round(static_cast<double>(fluid_player_get_total_ticks(player.get())) / ticksPerBeat);
  while (fluid_player_get_status(player.get()) == FLUID_PLAYER_PLAYING) renderBlock();
  for (size_t tail = 0; tail < kLongestTail && Peak(block) > Amplitude(kSilenceDb); tail += kBlock) renderBlock();

  if (Peak(samples) < Amplitude(kSilenceDb)) Fail("the tune is silent");
  return {std::move(samples), Frames(beats * fluid_player_get_midi_tempo(player.get()) / 1e6)};
}

/// What still rings at the end is heard under the start, as if the tune had been played once already.
Samples WrapTail(const Samples& samples, size_t length) {
  if (length == 0) Fail("a loop lasts at least one beat");
  Samples loop(length);
  for (size_t i = 0; i < samples.size(); ++i) {
    loop[i % length][0] += samples[i][0];
    loop[i % length][1] += samples[i][1];
  }
  return loop;
}

Samples TrimSilence(const Samples& samples) {
  const float peak = Peak(samples);
  const auto above = [peak](float decibels) {
    return [threshold = peak * Amplitude(decibels)](const Frame& frame) { return Level(frame) > threshold; };
  };
  Samples trimmed(std::ranges::find_if(samples, above(kOnsetDb)),
                  std::find_if(samples.rbegin(), samples.rend(), above(kTailDb)).base());

  // Both cuts are ramped, or they would click.
  const size_t fadeIn = std::min(Frames(0.0005), trimmed.size());
  const size_t fadeOut = std::min(Frames(0.05), trimmed.size() / 4);
  for (size_t i = 0; i < fadeIn; ++i) Scale(trimmed[i], static_cast<float>(i) / static_cast<float>(fadeIn));
  for (size_t i = 0; i < fadeOut; ++i)
    Scale(trimmed[trimmed.size() - 1 - i], static_cast<float>(i) / static_cast<float>(fadeOut));
  return trimmed;
}

/// The RMS of the loudest stretch of `window` frames, without the deep bass, which the ear makes little of.
float Loudness(const Samples& samples, size_t window) {
  constexpr float kBassFollow = 0.014F;  // A one-pole filter at about 100 Hz.
  std::vector<double> energy{0};
  energy.reserve(samples.size() + 1);
  float bass = 0;
  double loudest = 0;
  for (const Frame& frame : samples) {
    const float mono = (frame[0] + frame[1]) / 2;
    bass += (mono - bass) * kBassFollow;
    energy.push_back(energy.back() + (mono - bass) * (mono - bass));
    loudest = std::max(loudest, energy.back() - energy[energy.size() - 1 - std::min(window, energy.size() - 1)]);
  }
  return static_cast<float>(std::sqrt(loudest / static_cast<double>(window)));
}

/// A loop is judged by its whole length, an effect by its loudest moment.
void Normalise(Samples& samples, const Tune& tune) {
  const float loudness = Loudness(samples, tune.loop ? samples.size() : Frames(0.15));
  const float gain =
      std::min(Amplitude(kLoudnessDb + tune.gainDb) / loudness, Amplitude(kPeakCeilingDb) / Peak(samples));
  for (Frame& frame : samples) Scale(frame, gain);
}

class VorbisEncoder {
 public:
  VorbisEncoder() {
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 2, kSampleRate, kVorbisQuality) != 0) Fail("no Vorbis encoder");
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_init(&stream, 1);
  }
  VorbisEncoder(const VorbisEncoder&) = delete;
  VorbisEncoder& operator=(const VorbisEncoder&) = delete;
  ~VorbisEncoder() {
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_info_clear(&info);
  }

  std::string Encode(const Samples& samples) {
    constexpr size_t kBlock = 4096;
    WriteHeaders();
    for (size_t start = 0; start < samples.size(); start += kBlock) {
      const int count = static_cast<int>(std::min(kBlock, samples.size() - start));
      float** channels = vorbis_analysis_buffer(&dsp, count);
      for (int i = 0; i < count; ++i) {
        channels[0][i] = samples[start + i][0];
        channels[1][i] = samples[start + i][1];
      }
      Submit(count);
    }
    Submit(0);  // Ends the stream.
    FlushPages();
    return std::move(bytes);
  }

 private:
  void WriteHeaders() {
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    std::array<ogg_packet, 3> headers{};
    vorbis_analysis_headerout(&dsp, &comment, &headers[0], &headers[1], &headers[2]);
    for (ogg_packet& header : headers) ogg_stream_packetin(&stream, &header);
    vorbis_comment_clear(&comment);
    FlushPages();
  }

  void Submit(int frames) {
    vorbis_analysis_wrote(&dsp, frames);
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      for (ogg_packet packet; vorbis_bitrate_flushpacket(&dsp, &packet) == 1;) ogg_stream_packetin(&stream, &packet);
    }
  }

  void FlushPages() {
    for (ogg_page page; ogg_stream_flush(&stream, &page) != 0;) {
      bytes.append(page.header, page.header + page.header_len);
      bytes.append(page.body, page.body + page.body_len);
    }
  }

  vorbis_info info{};
  vorbis_dsp_state dsp{};
  vorbis_block block{};
  ogg_stream_state stream{};
  std::string bytes;
};

/// The loudest sample of the recording as it will be heard, as a share of full scale.
float DecodedPeak(const std::string& recording) {
  SoundStream stream(recording, false);
  std::vector<SoundStream::Frame> frames(Frames(1));
  int peak = 0;
  while (!stream.ended) {
    stream.Read(frames);
    for (const SoundStream::Frame& frame : frames) {
      for (const int16_t sample : frame) peak = std::max(peak, std::abs(static_cast<int>(sample)));
    }
  }
  return static_cast<float>(peak) / 32768;
}

/// Encodes the samples, lowering them until the decoded peak keeps below the limit: the encoder's overshoot
/// depends on the music, and a clipped sample would be heard.
std::string EncodeBelowLimit(Samples& samples) {
  constexpr int kAttempts = 4;
  constexpr float kMargin = 0.97F;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    std::string recording = VorbisEncoder().Encode(samples);
    const float over = DecodedPeak(recording) / Amplitude(kPeakLimitDb);
    if (over <= 1) return recording;
    for (Frame& frame : samples) Scale(frame, kMargin / over);
  }
  Fail("the recording keeps clipping");
}

}  // namespace

std::string RecordingKey(const Tune& tune) {
  uint64_t hash = 0xcbf29ce484222325;  // FNV-1a
  for (const char c : fmt::format("{} {} {}\n{}", kRecorderVersion, tune.loop, tune.gainDb, tune.abc)) {
    hash = (hash ^ static_cast<uint8_t>(c)) * 0x100000001b3;
  }
  return fmt::format("{:016x}", hash);
}

std::string RecordTune(const Tune& tune) {
  const Performance performance = Perform(ToMidi(tune));
  Samples samples =
      tune.loop ? WrapTail(performance.samples, performance.writtenLength) : TrimSilence(performance.samples);
  Normalise(samples, tune);
  return EncodeBelowLimit(samples);
}

}  // namespace quennet
