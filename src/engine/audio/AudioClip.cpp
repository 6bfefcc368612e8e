#include "engine/audio/AudioClip.h"

#include "engine/core/Log.h"
#include "engine/prefs/OutputFile.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string_view>
#include <utility>

namespace engine {
namespace {

std::atomic<std::uint64_t> nextClipId{1};

void PutLittleEndian(std::vector<unsigned char>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<unsigned char>((value >> (8 * i)) & 0xFF));
    }
}

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<float> samples, int channels, int sampleRate)
    : name_(std::move(name)),
      samples_(std::move(samples)),
      channels_(channels),
      sampleRate_(sampleRate),
      frames_(static_cast<int>(samples_.size()) / channels),
      id_(nextClipId++) {}

const std::vector<float>& AudioClip::Samples() const {
    if (!path_.empty()) {
        std::call_once(once_, [this] {
            Log quiet;
            quiet.SetEcho(false);
            const std::shared_ptr<AudioClip> whole = LoadWav(path_, quiet);
            if (whole != nullptr && whole->channels_ == channels_) {
                samples_ = whole->samples_;
                // Keeps the length the header promised, which the silent backend already used.
                samples_.resize(
                    static_cast<std::size_t>(frames_) * static_cast<std::size_t>(channels_), 0.0f);
            }
            decoded_ = true;
        });
    }
    return samples_;
}

std::shared_ptr<AudioClip> AudioClip::OpenWav(const std::string& path, Log& log) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return LoadWav(path, log);  // it reports what is wrong
    }
    // RIFF chunks: "fmt " gives the shape, "data" the length; anything else is skipped.
    auto read = [&](unsigned char* into, std::size_t size) {
        return std::fread(into, 1, size, file) == size;
    };
    auto little = [](const unsigned char* bytes, int count) {
        std::uint32_t value = 0;
        for (int i = count - 1; i >= 0; --i) {
            value = value << 8 | bytes[i];
        }
        return value;
    };
    unsigned char riff[12];
    std::uint32_t format = 0;
    std::uint32_t channels = 0;
    std::uint32_t rate = 0;
    std::uint32_t blockAlign = 0;
    long dataBytes = -1;
    bool ok = read(riff, 12) && std::memcmp(riff, "RIFF", 4) == 0 &&
              std::memcmp(riff + 8, "WAVE", 4) == 0;
    // A bound on the chunks looked at, should a file loop on itself.
    for (int chunks = 0; ok && dataBytes < 0 && chunks < 64; ++chunks) {
        unsigned char head[8];
        if (!read(head, 8)) {
            ok = false;
            break;
        }
        const std::uint32_t size = little(head + 4, 4);
        if (std::memcmp(head, "fmt ", 4) == 0 && size >= 16) {
            unsigned char fmt[16];
            ok = read(fmt, 16) &&
                 std::fseek(file, static_cast<long>(size - 16 + size % 2), SEEK_CUR) == 0;
            format = little(fmt, 2);
            channels = little(fmt + 2, 2);
            rate = little(fmt + 4, 4);
            blockAlign = little(fmt + 12, 2);
        } else if (std::memcmp(head, "data", 4) == 0) {
            const long start = std::ftell(file);
            ok = start >= 0 && std::fseek(file, 0, SEEK_END) == 0;
            const long end = ok ? std::ftell(file) : -1;
            // A header may promise more than the file holds; SDL reads what is there.
            dataBytes = end >= start ? std::min(static_cast<long>(size), end - start) : -1;
            ok = dataBytes >= 0;
        } else {
            ok = std::fseek(file, static_cast<long>(size + size % 2), SEEK_CUR) == 0;
        }
    }
    std::fclose(file);
    // Plain integer PCM (1), float (3) or their extensible form: blocks are frames.
    const bool plain = format == 1 || format == 3 || format == 0xFFFE;
    if (!ok || !plain || channels == 0 || rate == 0 || blockAlign == 0 ||
        rate > static_cast<std::uint32_t>(std::numeric_limits<int>::max()) ||
        dataBytes / blockAlign > std::numeric_limits<int>::max()) {
        return LoadWav(path, log);
    }
    auto clip =
        std::shared_ptr<AudioClip>(new AudioClip(std::filesystem::path(path).stem().string(), {},
                                                 channels >= 2 ? 2 : 1, static_cast<int>(rate)));
    clip->frames_ = static_cast<int>(dataBytes / static_cast<long>(blockAlign));
    clip->path_ = path;
    clip->decoded_ = false;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<float> samples,
                                                  int channels, int sampleRate) {
    if ((channels != 1 && channels != 2) || sampleRate <= 0) {
        return nullptr;
    }
    samples.resize(samples.size() - samples.size() % channels);
    for (float& sample : samples) {
        sample = std::isfinite(sample) ? std::clamp(sample, -1.0f, 1.0f) : 0.0f;
    }
    return std::shared_ptr<AudioClip>(
        new AudioClip(std::move(name), std::move(samples), channels, sampleRate));
}

std::shared_ptr<AudioClip> AudioClip::FromPcm16(std::string name,
                                                const std::vector<std::int16_t>& samples,
                                                int channels, int sampleRate) {
    std::vector<float> converted(samples.size());
    std::transform(samples.begin(), samples.end(), converted.begin(),
                   [](std::int16_t s) { return static_cast<float>(s) / 32768.0f; });
    return FromSamples(std::move(name), std::move(converted), channels, sampleRate);
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::string& path, Log& log) {
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV(path.c_str(), &spec, &buffer, &length) == nullptr) {
        log.Error("cannot load sound \"" + path + "\": " + SDL_GetError());
        return nullptr;
    }
    const Uint8 channels = spec.channels >= 2 ? 2 : 1;
    // One conversion path for every WAV flavour: SDL's stream turns it into float frames.
    SDL_AudioStream* stream = SDL_NewAudioStream(spec.format, spec.channels, spec.freq,
                                                 AUDIO_F32SYS, channels, spec.freq);
    std::vector<float> samples;
    bool ok = stream != nullptr &&
              SDL_AudioStreamPut(stream, buffer, static_cast<int>(length)) == 0 &&
              SDL_AudioStreamFlush(stream) == 0;
    if (ok) {
        samples.resize(static_cast<std::size_t>(SDL_AudioStreamAvailable(stream)) / sizeof(float));
        const int got = SDL_AudioStreamGet(stream, samples.data(),
                                           static_cast<int>(samples.size() * sizeof(float)));
        ok = got >= 0;
        samples.resize(ok ? static_cast<std::size_t>(got) / sizeof(float) : 0);
    }
    const std::string error = ok ? std::string() : SDL_GetError();
    if (stream != nullptr) {
        SDL_FreeAudioStream(stream);
    }
    SDL_FreeWAV(buffer);
    if (!ok) {
        log.Error("cannot convert sound \"" + path + "\": " + error);
        return nullptr;
    }
    return FromSamples(std::filesystem::path(path).stem().string(), std::move(samples), channels,
                       spec.freq);
}

float AudioClip::Peak() const {
    float peak = 0.0f;
    for (float sample : Samples()) {
        peak = std::max(peak, std::fabs(sample));
    }
    return peak;
}

bool AudioClip::SaveWav(const std::string& path, std::string& error) const {
    const std::vector<float>& samples = Samples();
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<unsigned char> out;
    out.reserve(44 + dataBytes);
    const auto tag = [&out](const char* text) { out.insert(out.end(), text, text + 4); };
    tag("RIFF");
    PutLittleEndian(out, 36 + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    PutLittleEndian(out, 16, 4);  // size of the format block
    PutLittleEndian(out, 1, 2);   // integer PCM
    PutLittleEndian(out, static_cast<std::uint32_t>(channels_), 2);
    PutLittleEndian(out, static_cast<std::uint32_t>(sampleRate_), 4);
    PutLittleEndian(out, static_cast<std::uint32_t>(sampleRate_ * channels_ * 2), 4);
    PutLittleEndian(out, static_cast<std::uint32_t>(channels_ * 2), 2);
    PutLittleEndian(out, 16, 2);
    tag("data");
    PutLittleEndian(out, dataBytes, 4);
    for (float sample : samples) {
        const long value = std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f);
        PutLittleEndian(out, static_cast<std::uint32_t>(static_cast<std::int16_t>(value)), 2);
    }
    // Written whole or not at all, so a failed run never leaves half a file.
    const OutputFile::Outcome written = OutputFile::Write(
        path, std::string_view(reinterpret_cast<const char*>(out.data()), out.size()));
    if (!written.ok) {
        error = written.error;
        return false;
    }
    return true;
}

}  // namespace engine
