#pragma once

#include "engine/assets/asset.h"
#include "engine/base/result.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class AudioClipStream;
struct AudioClipFile;

/// A sound, loaded from a baked Ogg or WAV file ("sounds/ui/click.ogg") or made in code. A short clip is decoded
/// whole into 16-bit samples; a long one (music) keeps only its file and is read piece by piece while it plays, so a
/// three-minute tune costs a few kilobytes until it sounds. A short clip read from a file holds its samples only until
/// a sound device takes them (the device keeps the copy that plays), and none at all while no device is open: without
/// one, a clip needs only its length.
class AudioClip final : public Asset {
 public:
  /// Clips longer than this stream from their file instead of being decoded whole.
  static constexpr double kStreamLongerThanSeconds = 10.0;

  /// Opens a sound file. A failure names the file and the cause.
  static Result<std::shared_ptr<AudioClip>> Open(const std::string& filePath);
  /// A clip of interleaved samples in -1..1 (test tones, generated sounds). Values outside are clamped.
  static std::shared_ptr<AudioClip> FromSamples(std::span<const float> interleaved, int channels, int sampleRate);

  int Channels() const { return channels_; }
  int SampleRate() const { return sampleRate_; }
  int64_t Frames() const { return frames_; }
  /// Seconds at pitch 1.
  double Length() const { return sampleRate_ > 0 ? static_cast<double>(frames_) / sampleRate_ : 0; }
  bool Streamed() const { return streamed_; }
  /// The decoded samples the clip holds, interleaved: always those of a clip made in code; for a short clip read from
  /// a file, only from its loading until a device takes them. Empty for a streamed clip.
  std::span<const int16_t> Samples() const { return samples_; }
  /// The samples for a device's copy. A clip read from a file hands over those it holds and lets go of them, or
  /// decodes its file again (for a device opened after it loaded); a clip made in code gives a copy of its own.
  /// A failure names the file.
  Result<std::vector<int16_t>> TakeSamples();
  /// The file it reads from ("" for a clip made in code).
  const std::string& FilePath() const { return filePath_; }

  /// A fresh reader over the clip's file; a failure names the file. Works for decoded clips made from files too.
  Result<std::unique_ptr<AudioClipStream>> OpenStream() const;

 private:
  friend struct AudioDevice;
  AudioClip() = default;
  /// Sound devices open now in the process: while there are none, clips read from files keep no samples.
  static inline int devicesOpen_ = 0;

  std::string filePath_;
  std::vector<int16_t> samples_;
  int64_t frames_ = 0;
  int channels_ = 1;
  int sampleRate_ = 44100;
  bool streamed_ = false;
};

/// Reads a clip's file in pieces, for playing long clips.
class AudioClipStream {
 public:
  ~AudioClipStream();
  AudioClipStream(const AudioClipStream&) = delete;

  /// Reads up to `frames` frames of interleaved 16-bit samples; returns how many were read (0 at the end).
  /// A decoding fault returns -1, and Error() tells why.
  int64_t Read(int16_t* out, int64_t frames);
  bool Seek(int64_t frame);
  const std::string& Error() const { return error_; }

 private:
  friend class AudioClip;
  explicit AudioClipStream(std::unique_ptr<AudioClipFile> file);
  std::unique_ptr<AudioClipFile> file_;
  std::string error_;
};

}  // namespace engine
