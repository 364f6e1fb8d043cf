/*
 * Turns sound files and float buffers into 16-bit interleaved clips, and hands out readers for
 * clips too long to hold decoded. Opening a clip checks its header, then either stops there, for a
 * long clip, or decodes everything at once. A device later takes the samples, which empties a file
 * clip, so a further request decodes the file again. Streams open the file anew, each with its own
 * handle and read position. Failures travel back as results whose text names the file.
 */
#include "engine/audio/audio_clip.h"

#include "engine/base/log.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

// Owns the libsndfile handle, so every early return after opening still closes it. The path is
// kept for error messages.
struct AudioClipFile {
  SNDFILE* handle = nullptr;
  SF_INFO info{};
  std::string path;
  ~AudioClipFile() {
    if (handle) sf_close(handle);
  }
};

namespace {

Result<std::unique_ptr<AudioClipFile>> OpenFile(const std::string& path) {
  auto file = std::make_unique<AudioClipFile>();
  file->path = path;
  file->handle = sf_open(path.c_str(), SFM_READ, &file->info);
  if (!file->handle) {
    // No handle exists after a failed open, so the error text is asked of the library with null.
    return Result<std::unique_ptr<AudioClipFile>>::Failure(
        fmt::format("{}: cannot read sound: {}", path, sf_strerror(nullptr)));
  }
  const SF_INFO& info = file->info;
  // Later code divides by the channel count and sizes buffers from the frame count, so both must
  // be positive from here on.
  if (info.channels < 1 || info.channels > 2 || info.samplerate <= 0 || info.frames <= 0) {
    return Result<std::unique_ptr<AudioClipFile>>::Failure(
        fmt::format("{}: unusable sound: {} channels, {} Hz, {} frames (want 1 or 2 channels and some sound)", path,
                    info.channels, info.samplerate, static_cast<long long>(info.frames)));
  }
  // Vorbis decodes to floats that may overshoot full scale a little; clamp them rather than let them wrap.
  sf_command(file->handle, SFC_SET_SCALE_FLOAT_INT_READ, nullptr, SF_TRUE);
  return file;
}

/// Every sample of an opened file, interleaved. A file whose header promises more than its data holds gives what it
/// has.
Result<std::vector<int16_t>> DecodeWhole(AudioClipFile& file) {
  using R = Result<std::vector<int16_t>>;
  // A frame holds one sample per channel: 44100 stereo frames need 88200 samples.
  std::vector<int16_t> samples(static_cast<size_t>(file.info.frames * file.info.channels));
  const sf_count_t read = sf_readf_short(file.handle, samples.data(), file.info.frames);
  if (sf_error(file.handle) != SF_ERR_NO_ERROR) {
    return R::Failure(fmt::format("{}: cannot decode sound: {}", file.path, sf_strerror(file.handle)));
  }
  if (read <= 0) return R::Failure(fmt::format("{}: cannot decode sound: no samples", file.path));
  // The read count is in frames. If a stereo header promises 1000 frames and 900 arrive, 1800
  // samples stay and the zero-filled tail is cut.
  samples.resize(static_cast<size_t>(read * file.info.channels));
  return samples;
}

}  // namespace

Result<std::shared_ptr<AudioClip>> AudioClip::Open(const std::string& filePath) {
  auto opened = OpenFile(filePath);
  if (!opened) return Result<std::shared_ptr<AudioClip>>::Failure(opened.Error());
  auto& file = *opened.Value();
  std::shared_ptr<AudioClip> clip(new AudioClip());
  clip->filePath_ = filePath;
  clip->channels_ = file.info.channels;
  clip->sampleRate_ = file.info.samplerate;
  clip->frames_ = file.info.frames;
  // Length() divides frames by sample rate, so both are set before this. The comparison is strict:
  // 441000 frames at 44100 Hz last exactly 10 seconds and are decoded whole.
  clip->streamed_ = clip->Length() > kStreamLongerThanSeconds;
  // A streamed clip keeps the header's frame count, and its file closes on return.
  if (clip->streamed_) return clip;

  // Decoded even when no device will take the samples: a broken file is then reported as it loads, and the length
  // is what the data holds.
  auto samples = DecodeWhole(file);
  if (!samples) return Result<std::shared_ptr<AudioClip>>::Failure(samples.Error());
  clip->frames_ = static_cast<int64_t>(samples.Value().size()) / clip->channels_;
  // With no device open the samples are dropped here, and TakeSamples decodes them again if one
  // asks later.
  if (devicesOpen_ > 0) clip->samples_ = std::move(samples.Value());
  return clip;
}

Result<std::vector<int16_t>> AudioClip::TakeSamples() {
  using R = Result<std::vector<int16_t>>;
  if (filePath_.empty()) return samples_;
  if (streamed_) return R::Failure(fmt::format("{}: a streamed clip is read piece by piece", filePath_));
  // The exchange leaves the clip empty, so the next call falls through to decoding the file.
  if (!samples_.empty()) return std::exchange(samples_, {});
  auto opened = OpenFile(filePath_);
  if (!opened) return R::Failure(opened.Error());
  return DecodeWhole(*opened.Value());
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::span<const float> interleaved, int channels, int sampleRate) {
  std::shared_ptr<AudioClip> clip(new AudioClip());
  clip->channels_ = std::clamp(channels, 1, 2);
  clip->sampleRate_ = std::max(sampleRate, 1);
  // Integer division drops an incomplete last frame: five values in stereo make two frames, and
  // the fifth is ignored.
  clip->frames_ = static_cast<int64_t>(interleaved.size()) / clip->channels_;
  clip->samples_.resize(static_cast<size_t>(clip->frames_ * clip->channels_));
  for (size_t i = 0; i < clip->samples_.size(); ++i) {
    // Scaling by 32767 keeps both ends in range: 1 gives 32767, -1 gives -32767, and 0.5 gives
    // 16384 after rounding.
    clip->samples_[i] = static_cast<int16_t>(std::lround(std::clamp(interleaved[i], -1.0f, 1.0f) * 32767.0f));
  }
  return clip;
}

Result<std::unique_ptr<AudioClipStream>> AudioClip::OpenStream() const {
  if (filePath_.empty()) {
    return Result<std::unique_ptr<AudioClipStream>>::Failure("a clip made in code has no file to stream");
  }
  auto opened = OpenFile(filePath_);
  if (!opened) return Result<std::unique_ptr<AudioClipStream>>::Failure(opened.Error());
  return std::unique_ptr<AudioClipStream>(new AudioClipStream(std::move(opened.Value())));
}

AudioClipStream::AudioClipStream(std::unique_ptr<AudioClipFile> file) : file_(std::move(file)) {}
AudioClipStream::~AudioClipStream() = default;

// The buffer must have room for frames times channels samples. Each call continues where the last
// read or seek ended.
int64_t AudioClipStream::Read(int16_t* out, int64_t frames) {
  sf_count_t read = sf_readf_short(file_->handle, out, frames);
  if (read < 0 || sf_error(file_->handle) != SF_ERR_NO_ERROR) {
    error_ = fmt::format("{}: cannot decode sound: {}", file_->path, sf_strerror(file_->handle));
    return -1;
  }
  return read;
}

bool AudioClipStream::Seek(int64_t frame) { return sf_seek(file_->handle, frame, SEEK_SET) >= 0; }

// Clips load through the asset store by content path.
static const bool kAudioClipLoaderRegistered = [] {
  AssetStore::RegisterLoader<AudioClip>(
      [](AssetStore& store, std::string_view path) -> Result<std::shared_ptr<AudioClip>> {
        // The clip is opened by its full file system path, so error messages show that rather than
        // the content path.
        auto clip = AudioClip::Open(store.FullPath(path));
        if (!clip) return Result<std::shared_ptr<AudioClip>>::Failure(clip.Error());
        return clip;
      });
  return true;
}();

}  // namespace engine
