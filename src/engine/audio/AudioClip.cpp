#include "engine/audio/AudioClip.h"

#include "engine/core/Log.h"
#include "engine/prefs/OutputFile.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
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
      id_(nextClipId++) {}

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
    for (float sample : samples_) {
        peak = std::max(peak, std::fabs(sample));
    }
    return peak;
}

bool AudioClip::SaveWav(const std::string& path, std::string& error) const {
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples_.size() * 2);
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
    for (float sample : samples_) {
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
