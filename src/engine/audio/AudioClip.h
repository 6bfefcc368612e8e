#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

class Log;

/// A sound in memory: interleaved float samples (mono or stereo) at a sample rate. Immutable
/// once made and shared through shared_ptr<const AudioClip> by every source that plays it. A clip
/// opened with OpenWav knows its shape and length from the file's header and decodes its samples
/// only when they are first asked for, so a game without a sound device decodes nothing.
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
    /// Opens stem + ".ogg" when that file exists, else stem + ".wav" (OpenOgg, OpenWav): the build
    /// renders long sounds to Vorbis and keeps short ones as WAV, which decodes faster. Either
    /// is decoded at its first use, so a silent backend decodes nothing.
    static std::shared_ptr<AudioClip> LoadSound(const std::string& stem, Log& log);
    /// As LoadWav, but reads only the header of a plain PCM or float WAV and decodes the samples
    /// at their first use (Samples, Peak, SaveWav), on the thread that asks. A file that cannot
    /// be decoded then gives no samples (a device reports it as a sound it cannot prepare); a
    /// header this does not read (another encoding) is loaded whole at once, as LoadWav does.
    static std::shared_ptr<AudioClip> OpenWav(const std::string& path, Log& log);
    /// As OpenWav for an Ogg Vorbis file: its headers give the shape and length, its samples are
    /// decoded (LoadOgg) at their first use; a stream whose headers this cannot read is loaded
    /// whole at once, as LoadOgg does.
    static std::shared_ptr<AudioClip> OpenOgg(const std::string& path, Log& log);

    /// The clip's name, used in logs and by tests to tell sounds apart.
    const std::string& Name() const { return name_; }
    /// 1 (mono) or 2 (stereo).
    int Channels() const { return channels_; }
    /// Frames per second.
    int SampleRate() const { return sampleRate_; }
    /// Number of frames (one sample per channel each).
    int FrameCount() const { return frames_; }
    /// Length in seconds.
    float Length() const {
        return static_cast<float>(FrameCount()) / static_cast<float>(sampleRate_);
    }
    /// The interleaved samples, each in [-1, 1]; FrameCount() × Channels() of them (none when a
    /// clip opened with OpenWav or OpenOgg could not be decoded).
    const std::vector<float>& Samples() const;
    /// False while a clip opened with OpenWav or OpenOgg has not decoded its samples yet.
    bool Decoded() const { return decoded_.load(); }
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
    // Decoded once, under once_, from path_ when the clip was opened lazily.
    mutable std::vector<float> samples_;
    mutable std::once_flag once_;
    mutable std::atomic<bool> decoded_{true};
    std::string path_;
    int channels_;
    int sampleRate_;
    int frames_;
    std::uint64_t id_;
};

}  // namespace engine
