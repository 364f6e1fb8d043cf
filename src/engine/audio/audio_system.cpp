/*
 * Mirrors the sources onto OpenAL voices once per frame and then moves their clocks on, so that
 * play positions hold even with no device. Animate sets the order: listener, gains and voices
 * first, then the loopback render or the refilling of streams, and last the advance of the sources
 * and the release of what has ended. AudioDevice owns the OpenAL objects; a Playback only borrows
 * a voice, which must go back through ReleaseVoice before the Playback goes away. A streamed clip
 * is fed through a small queue of buffers, any other from one buffer shared by the voices that
 * play it.
 */
#include "engine/audio/audio_system.h"

#include "engine/base/log.h"
#include "engine/scene/node.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <sndfile.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace engine {

namespace {

constexpr int kStreamBuffers = 4;
constexpr int kStreamBufferFrames = 8192;  // ~0.19 s at 44.1 kHz; four of them ride out a long frame
constexpr int kRenderChunkFrames = 1024;   // loopback renders in pieces so that streams refill in between

ALenum FormatOf(int channels) { return channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16; }

}  // namespace

/// One OpenAL source, lent to a Playback while it sounds.
struct AudioVoice {
  ALuint source = 0;
  std::array<ALuint, kStreamBuffers> buffers{};  // for streamed clips only
  bool inUse = false;
  // Only compared with the clip about to play, to see whether the voice must be loaded again.
  const AudioClip* clip = nullptr;
  // Shared ownership keeps the clip alive for as long as its reader is open.
  std::shared_ptr<AudioClip> streamedClip;
  std::unique_ptr<AudioClipStream> stream;
  bool loop = false;
  // Set by Fill when the reader has no more to give, and cleared when SyncVoice seeks.
  bool streamEnded = false;
  // Tells Refill whether a stopped source may be started again.
  bool wantsPlay = false;
};

struct AudioDevice {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  bool loopback = false;
  int maxVoices = 64;
  std::vector<std::unique_ptr<AudioVoice>> voices;
  struct ClipBuffer {
    // Weak, so that the cache does not keep a clip alive; BufferFor and ForgetDeadClips look for
    // expired entries.
    std::weak_ptr<const AudioClip> clip;
    ALuint buffer = 0;
  };
  std::unordered_map<const AudioClip*, ClipBuffer> buffers;
  std::unordered_set<std::string> failedFiles;  // each broken file is reported once
  std::vector<int16_t> scratch;

  // Clips read from files keep their samples for the device only while one is open.
  AudioDevice() { ++AudioClip::devicesOpen_; }
  AudioDevice(const AudioDevice&) = delete;
  ~AudioDevice() {
    // Balances the constructor, which counts a device before it is known to open.
    --AudioClip::devicesOpen_;
    if (context) {
      alcMakeContextCurrent(context);
      for (auto& voice : voices) {
        alSourceStop(voice->source);
        // OpenAL refuses to delete a buffer that is attached to a source, so each source lets go
        // of its own first.
        alSourcei(voice->source, AL_BUFFER, 0);
        alDeleteSources(1, &voice->source);
        alDeleteBuffers(kStreamBuffers, voice->buffers.data());
      }
      for (auto& [clip, entry] : buffers) alDeleteBuffers(1, &entry.buffer);
      alcMakeContextCurrent(nullptr);
      alcDestroyContext(context);
    }
    if (device) alcCloseDevice(device);
  }

  void MakeCurrent() const { alcMakeContextCurrent(context); }

  // Reuses a free voice before making a new one; null when maxVoices are in use or OpenAL can give
  // no more. Voices are held by unique_ptr, so a pointer lent to a Playback stays valid while the
  // list grows.
  AudioVoice* Acquire() {
    for (auto& voice : voices) {
      if (!voice->inUse) return voice->inUse = true, voice.get();
    }
    if (static_cast<int>(voices.size()) >= maxVoices) return nullptr;
    auto voice = std::make_unique<AudioVoice>();
    // Clears an older error, so that the check below speaks for alGenSources alone.
    alGetError();
    alGenSources(1, &voice->source);
    if (alGetError() != AL_NO_ERROR) return nullptr;
    alGenBuffers(kStreamBuffers, voice->buffers.data());
    if (alGetError() != AL_NO_ERROR) {
      alDeleteSources(1, &voice->source);
      return nullptr;
    }
    // Positions are taken relative to the OpenAL listener, which is why SyncVoice passes
    // coordinates already turned into the listener's space.
    alSourcei(voice->source, AL_SOURCE_RELATIVE, AL_TRUE);
    voice->inUse = true;
    voices.push_back(std::move(voice));
    return voices.back().get();
  }

  // Keeps the OpenAL source and its stream buffers for the next Acquire. Detaching the buffer also
  // empties a stream's queue, so those buffers can be filled anew.
  void Release(AudioVoice& voice) {
    alSourceStop(voice.source);
    alSourcei(voice.source, AL_BUFFER, 0);
    voice.inUse = false;
    voice.clip = nullptr;
    voice.streamedClip.reset();
    voice.stream.reset();
    voice.wantsPlay = false;
  }

  /// The clip's samples on the device, uploaded on first use and kept while the clip lives; 0 (reported once) when
  /// its file no longer decodes.
  ALuint BufferFor(const std::shared_ptr<AudioClip>& clip) {
    auto found = buffers.find(clip.get());
    // Entries are found by address, and a new clip can get the address of a dead one. An expired
    // entry is replaced, or the new clip would sound with the old samples.
    if (found != buffers.end() && !found->second.clip.expired()) return found->second.buffer;
    if (found != buffers.end()) {
      alDeleteBuffers(1, &found->second.buffer);
      buffers.erase(found);
    }
    auto samples = clip->TakeSamples();
    if (!samples) {
      ReportOnce(clip->FilePath(), samples.Error());
      return 0;
    }
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, FormatOf(clip->Channels()), samples.Value().data(),
                 static_cast<ALsizei>(samples.Value().size() * sizeof(int16_t)), clip->SampleRate());
    buffers[clip.get()] = {clip, buffer};
    return buffer;
  }

  /// Drops the device copies of clips that nobody holds any more.
  void ForgetDeadClips() {
    for (auto it = buffers.begin(); it != buffers.end();) {
      if (it->second.clip.expired()) {
        alDeleteBuffers(1, &it->second.buffer);
        it = buffers.erase(it);
      } else {
        ++it;
      }
    }
  }

  void ReportOnce(const std::string& file, const std::string& error) {
    if (failedFiles.insert(file).second) Log::Error("{}", error);
  }

  /// Fills one stream buffer from the voice's reader, wrapping at the end when looping. False when nothing is left.
  bool Fill(AudioVoice& voice, ALuint buffer) {
    const int channels = voice.streamedClip->Channels();
    scratch.resize(static_cast<size_t>(kStreamBufferFrames * channels));
    int64_t filled = 0;
    bool wrapped = false;  // a loop whose file yields nothing even from its start must not spin
    while (filled < kStreamBufferFrames && !voice.streamEnded) {
      const int64_t read = voice.stream->Read(scratch.data() + filled * channels, kStreamBufferFrames - filled);
      if (read < 0) {
        ReportOnce(voice.streamedClip->FilePath(), voice.stream->Error());
        voice.streamEnded = true;
      } else if (read == 0) {
        // The seek goes back to the first frame and reading goes on into the same buffer, so a
        // loop has no gap at the seam.
        if (voice.loop && !wrapped && voice.stream->Seek(0)) {
          wrapped = true;
          continue;
        }
        voice.streamEnded = true;
      } else {
        filled += read;
        // Fresh data permits another wrap, so a short clip can fill a buffer by looping several
        // times: 3000 frames give 3000 + 3000 + 2192 = 8192.
        wrapped = false;
      }
    }
    // The last buffer of a clip may be shorter than the others and is still queued; only an empty
    // one is left out.
    if (filled == 0) return false;
    alBufferData(buffer, FormatOf(channels), scratch.data(), static_cast<ALsizei>(filled * channels * sizeof(int16_t)),
                 voice.streamedClip->SampleRate());
    alSourceQueueBuffers(voice.source, 1, &buffer);
    return true;
  }

  // Takes back the buffers that have been played and queues them again with the next samples. Once
  // Fill has nothing left, what is still queued plays out.
  void Refill(AudioVoice& voice) {
    ALint processed = 0;
    alGetSourcei(voice.source, AL_BUFFERS_PROCESSED, &processed);
    for (; processed > 0; --processed) {
      ALuint buffer = 0;
      alSourceUnqueueBuffers(voice.source, 1, &buffer);
      if (!Fill(voice, buffer)) break;
    }
    // A stream that ran dry during a long frame stopped itself: start it again from what is queued.
    ALint state = 0, queued = 0;
    alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
    alGetSourcei(voice.source, AL_BUFFERS_QUEUED, &queued);
    if (voice.wantsPlay && state == AL_STOPPED && queued > 0 && !voice.streamEnded) alSourcePlay(voice.source);
  }
};

namespace {

/// Opens the default device, or the loopback one; null (and a warning for a missing device) when there is none.
std::unique_ptr<AudioDevice> OpenDevice(AudioOutput output, const AudioOptions& options) {
  if (output == AudioOutput::None) return nullptr;
  // The early returns below destroy this object, and its destructor closes whatever was opened by
  // then.
  auto device = std::make_unique<AudioDevice>();
  device->loopback = output == AudioOutput::Loopback;
  device->maxVoices = std::max(options.maxVoices, 1);
  std::vector<ALCint> attributes;
  if (device->loopback) {
    device->device = alcLoopbackOpenDeviceSOFT(nullptr);
    if (!device->device) {
      Log::Warning("audio: cannot open a loopback device; running without sound");
      return nullptr;
    }
    attributes = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                  ALC_FLOAT_SOFT,           ALC_FREQUENCY,   options.sampleRate};
  } else {
    device->device = alcOpenDevice(nullptr);
    // OpenAL Soft falls back on a device that plays nowhere; that counts as none.
    const char* name = device->device ? alcGetString(device->device, ALC_DEVICE_SPECIFIER) : nullptr;
    if (!device->device || !name || std::string_view(name) == "No Output") {
      Log::Warning("audio: no sound device; the game runs without sound");
      return nullptr;
    }
  }
  // The limiter keeps a loud mix of many sources from clipping at the output.
  attributes.insert(attributes.end(), {ALC_OUTPUT_LIMITER_SOFT, ALC_TRUE, ALC_HRTF_SOFT, ALC_FALSE, 0});
  // The attributes are pairs of key and value, and the 0 inserted last ends the list.
  device->context = alcCreateContext(device->device, attributes.data());
  if (!device->context) {
    Log::Warning("audio: cannot start the sound device (error {:#x}); running without sound",
                 alcGetError(device->device));
    return nullptr;
  }
  device->MakeCurrent();
  // Distance fades are computed by the engine, so that they hold without a device too.
  alDistanceModel(AL_NONE);
  return device;
}

}  // namespace

AudioSystem::AudioSystem(World& world, AudioOptions options)
    : world_(world), output_(options.output), sampleRate_(options.sampleRate) {
  device_ = OpenDevice(options.output, options);
  // Output() then reports what really runs, not what was asked for.
  if (!device_) output_ = AudioOutput::None;
}

AudioSystem::~AudioSystem() {
  // Voices go back while device_ still exists, since members are destroyed after this body.
  // Clearing system_ keeps the sources from pointing at a system that is gone.
  for (AudioSource* source : sources_) {
    ReleaseVoices(*source);
    source->system_ = nullptr;
  }
  if (world_.Audio() == this) world_.SetAudio(nullptr);
}

AudioSystem& AudioSystem::Install(World& world, AudioOptions options) {
  auto& audio = world.AddSystem(std::make_unique<AudioSystem>(world, options));
  world.SetAudio(&audio);
  return audio;
}

bool AudioSystem::HasOutput() const { return device_ != nullptr; }

// Registering twice has no effect, so a source is listed, and advanced, once per frame.
void AudioSystem::Register(AudioSource& source) {
  if (source.system_ == this) return;
  source.system_ = this;
  sources_.push_back(&source);
}

void AudioSystem::Unregister(AudioSource& source) {
  if (source.system_ != this) return;
  // Leaves both lists, so that neither keeps a pointer to a source that is gone.
  std::erase(sources_, &source);
  std::erase(finished_, &source);
  source.system_ = nullptr;
}

void AudioSystem::NodeDeactivated(Node& node) {
  for (size_t i = 0; i < sources_.size(); ++i) {
    AudioSource* source = sources_[i];
    Node* owner = source->GetNode();
    // Deactivating a node silences everything below it too, not just its own source.
    if (owner == &node || owner->IsChildOf(&node)) source->Stop();
  }
}

void AudioSystem::Animate(float /*scaledDelta*/, float realDelta) {
  // Sound runs on real time: the time scale (and a paused game) does not stretch it.
  const double seconds = std::max(realDelta, 0.0f);
  if (device_) device_->MakeCurrent();
  UpdateListener();
  // The voices first take up the state that the frame's steps left, then the clock moves on by what is rendered.
  for (AudioSource* source : sources_) {
    UpdateGain(*source);
    SyncVoices(*source);
  }
  if (device_ && device_->loopback) {
    // Renders the same span of time that Advance adds below, which keeps the recording in step
    // with the play positions.
    Render(seconds);
  } else if (device_) {
    RefillStreams();
  }
  for (AudioSource* source : sources_) {
    source->Advance(seconds);
    // A paused source keeps its voice, so that it can resume where the device stopped.
    if (!source->IsPlaying() && !source->IsPaused()) ReleaseVoice(source->main_);
    auto& shots = source->oneShots_;
    // Voices are given back before the erase below; a Playback erased with its voice would leave
    // that voice marked in use for good.
    for (auto& shot : shots) {
      if (shot.position >= shot.clip->Length()) ReleaseVoice(shot);
    }
    std::erase_if(shots, [](const AudioSource::Playback& shot) { return shot.position >= shot.clip->Length(); });
    if (source->destroyWhenDone_ && !source->IsPlaying() && shots.empty()) {
      // Cleared so that the source is queued for destruction only once.
      source->destroyWhenDone_ = false;
      finished_.push_back(source);
    }
  }
  for (AudioSource* source : finished_) world_.Destroy(source->GetNode());
  finished_.clear();
  // The sweep goes over every cached buffer, so it runs on one frame in 600, about every ten
  // seconds at 60 frames a second.
  if (device_ && world_.Time().FrameCount() % 600 == 0) device_->ForgetDeadClips();
}

void AudioSystem::UpdateListener() {
  if (auto* listener = world_.FindFirst<AudioListener>()) {
    listenerPosition_ = listener->GetNode()->Position();
    listenerRotation_ = listener->GetNode()->Rotation();
  } else {
    // With no listener, sounds are heard from the origin, facing along the world's axes.
    listenerPosition_ = Vec3(0);
    listenerRotation_ = Quat(1, 0, 0, 0);
  }
}

void AudioSystem::UpdateGain(AudioSource& source) {
  float gain = source.mute_ ? 0 : source.Volume() * masterVolume_;
  const float blend = source.SpatialBlend();
  if (blend > 0) {
    const float distance = glm::length(source.GetNode()->Position() - listenerPosition_);
    // A maximum below the minimum is raised to it. The division below runs only for a distance
    // strictly between the two, so it never divides by zero.
    const float near = source.minDistance_, far = std::max(source.maxDistance_, near);
    float fade = 1;
    if (distance >= far) {
      fade = 0;
    } else if (distance > near) {
      fade = 1 - (distance - near) / (far - near);
    }
    // The blend mixes full volume with the faded one. With distances 1 and 11, a source 6 away
    // fades to 1 - 5 / 10 = 0.5, and a blend of 0.5 makes the factor 1 - 0.5 * 0.5 = 0.75.
    gain *= 1 + (fade - 1) * blend;
  }
  source.audibleGain_ = gain;
}

void AudioSystem::SyncVoices(AudioSource& source) {
  using State = AudioSource::State;
  // A delayed source holds no voice while it waits, which leaves one more for sounds that are
  // heard.
  if (source.state_ == State::Playing || source.state_ == State::Paused) {
    SyncVoice(source, source.main_, source.loop_);
  } else {
    ReleaseVoice(source.main_);
  }
  // One-shots are synced in every state, as they sound on a source whose main clip is stopped;
  // they never loop.
  for (auto& shot : source.oneShots_) SyncVoice(source, shot, false);
}

void AudioSystem::SyncVoice(AudioSource& source, AudioSource::Playback& playback, bool loop) {
  if (!device_ || !playback.clip) return;
  // Tests for Paused and not for Playing, so that one-shots on a stopped or delayed source still
  // sound.
  const bool play = source.state_ != AudioSource::State::Paused;
  if (!playback.voice) {
    playback.voice = device_->Acquire();
    if (!playback.voice) return;  // all voices busy: this one keeps time silently
    // The clock may have run on without a voice, so the sound joins in at its current position,
    // not at the start.
    playback.seek = true;
  }
  AudioVoice& voice = *playback.voice;
  const AudioClip& clip = *playback.clip;
  const ALuint al = voice.source;
  voice.loop = loop;

  alSourcef(al, AL_GAIN, std::clamp(source.audibleGain_ * playback.volumeScale, 0.0f, 1.0f));
  alSourcef(al, AL_PITCH, std::max(source.pitch_, 0.0f));
  Vec3 direction(0);
  if (source.SpatialBlend() > 0) {
    // Undoes the listener's rotation to get the direction as the listener sees it. The vector's
    // length becomes the blend, so a flat sound sits exactly at the listener; at a tiny distance
    // the direction stays zero, since normalizing would divide by almost nothing.
    const Vec3 local = glm::inverse(listenerRotation_) * (source.GetNode()->Position() - listenerPosition_);
    if (glm::length(local) > 1e-4f) direction = glm::normalize(local) * source.SpatialBlend();
  }
  // OpenAL looks down -z; the engine looks down +z.
  alSource3f(al, AL_POSITION, direction.x, direction.y, -direction.z);

  if (playback.seek || voice.clip != &clip) {
    playback.seek = false;
    alSourceStop(al);
    alSourcei(al, AL_BUFFER, 0);
    // Set before loading, so that a clip that fails to open is not tried again on every frame.
    voice.clip = &clip;
    // Seconds become sample frames: 1.5 s at 44100 Hz is frame 66150.
    const int64_t frame = static_cast<int64_t>(playback.position * clip.SampleRate());
    if (clip.Streamed()) {
      // A seek within the same clip keeps the open reader and only moves it.
      if (voice.streamedClip != playback.clip || !voice.stream) {
        auto stream = clip.OpenStream();
        if (!stream) {
          device_->ReportOnce(clip.FilePath(), stream.Error());
          return;
        }
        voice.stream = std::move(stream.Value());
        voice.streamedClip = playback.clip;
      }
      voice.streamEnded = false;
      voice.stream->Seek(frame);
      // OpenAL would loop over the queued buffers, not the whole clip; Fill does the wrapping for
      // streams.
      alSourcei(al, AL_LOOPING, AL_FALSE);
      for (ALuint buffer : voice.buffers) {
        if (!device_->Fill(voice, buffer)) break;
      }
    } else {
      alSourcei(al, AL_BUFFER, static_cast<ALint>(device_->BufferFor(playback.clip)));
      alSourcei(al, AL_SAMPLE_OFFSET, static_cast<ALint>(frame));
    }
    if (play) alSourcePlay(al);
  }
  // Set on every sync, so that a change of the loop setting takes effect while the clip plays.
  if (!clip.Streamed()) alSourcei(al, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);

  ALint state = 0;
  alGetSourcei(al, AL_SOURCE_STATE, &state);
  if (!play && state == AL_PLAYING) alSourcePause(al);
  // A stopped source is not started here, or a clip that had run out would sound again from its
  // start before Animate releases the voice.
  if (play && (state == AL_PAUSED || state == AL_INITIAL)) alSourcePlay(al);
  voice.wantsPlay = play;
}

// Does nothing without a voice, so it can be called repeatedly. The context is made current here
// because the destructor also comes this way, outside Animate.
void AudioSystem::ReleaseVoice(AudioSource::Playback& playback) {
  if (!playback.voice) return;
  if (device_) {
    device_->MakeCurrent();
    device_->Release(*playback.voice);
  }
  playback.voice = nullptr;
}

void AudioSystem::ReleaseVoices(AudioSource& source) {
  ReleaseVoice(source.main_);
  for (auto& shot : source.oneShots_) ReleaseVoice(shot);
}

void AudioSystem::RefillStreams() {
  for (auto& voice : device_->voices) {
    if (voice->inUse && voice->stream) device_->Refill(*voice);
  }
}

void AudioSystem::Render(double seconds) {
  // The fraction of a frame left over is carried to the next call, so rounding does not add up. At
  // 44100 Hz a step of 0.125 s wants 5512.5 frames: 5512 are rendered now, and an equal next step
  // renders 5513.
  double wanted = seconds * sampleRate_ + renderDebt_;
  auto frames = static_cast<int64_t>(std::floor(wanted));
  renderDebt_ = wanted - static_cast<double>(frames);
  while (frames > 0) {
    const int chunk = static_cast<int>(std::min<int64_t>(frames, kRenderChunkFrames));
    // Comes before every chunk, because one long step can use up more than the queued buffers
    // hold.
    RefillStreams();
    const size_t at = recording_.size();
    // Two floats per frame, left and right; the new part starts at the old end, so earlier audio
    // stays in place.
    recording_.resize(at + static_cast<size_t>(chunk) * 2);
    alcRenderSamplesSOFT(device_->device, recording_.data() + at, chunk);
    frames -= chunk;
  }
}

Status AudioSystem::WriteRecording(const std::string& filePath) const {
  SF_INFO info{};
  info.samplerate = sampleRate_;
  info.channels = 2;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* file = sf_open(filePath.c_str(), SFM_WRITE, &info);
  if (!file) return Status::Failure(fmt::format("{}: cannot write: {}", filePath, sf_strerror(nullptr)));
  // Samples beyond full scale are held at the limit when converted to 16 bits, where they could
  // otherwise wrap around into loud clicks.
  sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
  const sf_count_t frames = static_cast<sf_count_t>(recording_.size() / 2);
  const sf_count_t written = sf_writef_float(file, recording_.data(), frames);
  sf_close(file);
  // A short write, as on a full disk, is reported as a failure; the partial file stays.
  if (written != frames) return Status::Failure(fmt::format("{}: cannot write all of the recording", filePath));
  return {};
}

}  // namespace engine
