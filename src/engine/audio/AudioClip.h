#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Log;

/// A sound in memory: interleaved float samples (mono or stereo) at a sample rate. Immutable
/// once made and shared through shared_ptr<const AudioClip> by every source that plays it.
class AudioClip {
public:
    /// A clip from interleaved float samples in [-1, 1] (values outside are clamped, non-finite
    /// ones silenced); null when channels is not 1 or 2 or sampleRate is not positive. A trailing
    /// partial frame is dropped.
    static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<float> samples,
                                                  int channels, int sampleRate);
    /// A clip from interleaved signed 16-bit samples; null on the same conditions.
    static std::shared_ptr<AudioClip> FromPcm16(std::string name,
                                                const std::vector<std::int16_t>& samples,
                                                int channels, int sampleRate);
    /// Loads a WAV file (any format SDL reads; more than two channels are mixed down to stereo).
    /// The clip is named after the file without folder and extension. Null, with an error in log,
    /// when the file is missing or unreadable.
    static std::shared_ptr<AudioClip> LoadWav(const std::string& path, Log& log);
    /// Loads an Ogg Vorbis file (mono or stereo), named as LoadWav names it; null, with an
    /// error in log, when it is missing, unreadable or not Ogg Vorbis.
    static std::shared_ptr<AudioClip> LoadOgg(const std::string& path, Log& log);
    /// Loads stem + ".ogg" when that file exists, else stem + ".wav": the build renders long
    /// sounds to Vorbis and keeps short ones as WAV, which needs no decoding.
    static std::shared_ptr<AudioClip> LoadSound(const std::string& stem, Log& log);

    /// The clip's name, used in logs and by tests to tell sounds apart.
    const std::string& Name() const { return name_; }
    /// 1 (mono) or 2 (stereo).
    int Channels() const { return channels_; }
    /// Frames per second.
    int SampleRate() const { return sampleRate_; }
    /// Number of frames (one sample per channel each).
    int FrameCount() const { return static_cast<int>(samples_.size()) / channels_; }
    /// Length in seconds.
    float Length() const {
        return static_cast<float>(FrameCount()) / static_cast<float>(sampleRate_);
    }
    /// The interleaved samples, each in [-1, 1].
    const std::vector<float>& Samples() const { return samples_; }
    /// The largest absolute sample value.
    float Peak() const;
    /// A number no other clip of this run has; backends key their caches on it.
    std::uint64_t Id() const { return id_; }

    /// Writes the clip as a 16-bit PCM WAV file, whole or not at all (OutputFile::Write); on
    /// failure returns false and sets error to a message naming the path and the cause.
    bool SaveWav(const std::string& path, std::string& error) const;
    /// Writes the clip as Ogg Vorbis at quality (-0.1 worst to 1 best; out of range is
    /// clamped), whole or not at all, as SaveWav does. The same clip always gives the same
    /// bytes, so a rebuild changes no file.
    bool SaveOgg(const std::string& path, float quality, std::string& error) const;

private:
    AudioClip(std::string name, std::vector<float> samples, int channels, int sampleRate);

    std::string name_;
    std::vector<float> samples_;
    int channels_;
    int sampleRate_;
    std::uint64_t id_;
};

}  // namespace engine
