/*
 * Turns sound files or raw samples into clips of interleaved float frames, and writes clips out
 * again as WAV or Ogg Vorbis. The open functions read only headers and leave a path behind;
 * Samples later runs the matching full loader once and copies its result. Both full loaders end in
 * FromSamples, where shape and sample range are enforced, and they are also the fallback that
 * reports the error when a header is not accepted. Vorbis input is held whole in memory and
 * reaches the decoder through a small set of read, seek and tell callbacks.
 */
#include "engine/audio/AudioClip.h"

#include "engine/core/Log.h"
#include "engine/assets/Assets.h"
#include "engine/prefs/OutputFile.h"

#include <SDL.h>
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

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

// Atomic because clips can be made on several threads: a lazy decode builds a temporary clip on
// whichever thread asks first. That clip uses up a number too, so ids are unique but not
// consecutive.
std::atomic<std::uint64_t> nextClipId{1};

// The music is a few megabytes as WAV; a sound file far past this is a mistake.
constexpr std::size_t kMaxSoundFileBytes = 256 * 1024 * 1024;
// Ten minutes at 48 kHz: a Vorbis stream claiming more is refused while it is decoded.
constexpr std::size_t kMaxDecodedFrames = 10 * 60 * 48000;
// Checked for Ogg Vorbis only, both when opening and when loading.
constexpr long kMaxSampleRate = 192000;

// vorbisfile reads a file held in memory through these.
struct MemoryReader {
    const std::string& bytes;
    std::size_t at;
};

// Follows fread: it returns whole objects, not bytes, and fewer than asked near the end. With 100
// bytes left, size 1 and count 4096 it copies 100 and returns 100; the next call returns 0, which
// vorbisfile takes as the end of the file.
size_t MemoryRead(void* to, size_t size, size_t count, void* source) {
    auto* reader = static_cast<MemoryReader*>(source);
    if (size == 0) {
        return 0;
    }
    const std::size_t left = reader->bytes.size() - reader->at;
    const std::size_t objects = std::min(count, left / size);
    std::memcpy(to, reader->bytes.data() + reader->at, objects * size);
    reader->at += objects * size;
    return objects;
}

// Follows fseek: 0 on success, -1 with the position unchanged when the target lies outside the
// data. In a 1000-byte file, SEEK_END with offset -100 lands on 900; landing exactly on 1000 is
// allowed, since the decoder finds the file's size that way.
int MemorySeek(void* source, ogg_int64_t offset, int whence) {
    auto* reader = static_cast<MemoryReader*>(source);
    const auto size = static_cast<ogg_int64_t>(reader->bytes.size());
    const ogg_int64_t from = whence == SEEK_SET   ? 0
                             : whence == SEEK_CUR ? static_cast<ogg_int64_t>(reader->at)
                                                  : size;
    const ogg_int64_t to = from + offset;
    if (to < 0 || to > size) {
        return -1;
    }
    reader->at = static_cast<std::size_t>(to);
    return 0;
}

// The cast cannot overflow even where long has 32 bits, because files are read under the
// kMaxSoundFileBytes cap of 256 MiB.
long MemoryTell(void* source) {
    return static_cast<long>(static_cast<MemoryReader*>(source)->at);
}

ov_callbacks MemoryCallbacks() {
    ov_callbacks callbacks{};
    callbacks.read_func = MemoryRead;
    callbacks.seek_func = MemorySeek;
    callbacks.close_func = nullptr;  // the bytes belong to the caller
    callbacks.tell_func = MemoryTell;
    return callbacks;
}

// Gives the second half of a message: callers put the path and a colon before it. It serves both
// the codes from opening and the negative results of ov_read_float.
std::string VorbisError(int code) {
    switch (code) {
        case OV_ENOTVORBIS:
            return "it is not Ogg Vorbis";
        case OV_EBADHEADER:
        case OV_EVERSION:
            return "its Vorbis header is damaged or of an unknown version";
        case OV_EREAD:
        case OV_EFAULT:
        case OV_EOF:
            return "it ends too early or cannot be read";
        case OV_HOLE:
        case OV_EBADLINK:
            return "its Vorbis stream is damaged";
        default:
            return "Vorbis error " + std::to_string(code);
    }
}

// Appends the lowest bytes of value, least significant first: 44100 (0xAC44) in 4 bytes becomes 44
// AC 00 00. Higher bytes that do not fit are dropped, which SaveWav relies on for negative
// samples.
void PutLittleEndian(std::vector<unsigned char>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<unsigned char>((value >> (8 * i)) & 0xFF));
    }
}

}  // namespace

// The frame count is taken from the member samples_, which is declared before frames_ and so
// already filled; the parameter has been moved from by then. Callers must pass a nonzero channel
// count, as it is the divisor.
AudioClip::AudioClip(std::string name, std::vector<float> samples, int channels, int sampleRate)
    : name_(std::move(name)),
      samples_(std::move(samples)),
      channels_(channels),
      sampleRate_(sampleRate),
      frames_(static_cast<int>(samples_.size()) / channels),
      id_(nextClipId++) {}

// A clip with a path is decoded on the first call; threads that call meanwhile wait in call_once
// and then see the finished vector. A clip made from samples has an empty path and skips all of
// this.
const std::vector<float>& AudioClip::Samples() const {
    if (!path_.empty()) {
        std::call_once(once_, [this] {
            // Errors go to a log that ends with this call, so a failed decode shows only as an
            // empty vector.
            Log quiet;
            quiet.SetEcho(false);
            const bool ogg = std::filesystem::path(path_).extension() == ".ogg";
            const std::shared_ptr<AudioClip> whole =
                ogg ? LoadOgg(path_, quiet) : LoadWav(path_, quiet);
            // A different channel count means the file no longer matches the shape this clip has
            // already announced, so its samples are left empty.
            if (whole != nullptr && whole->channels_ == channels_) {
                samples_ = whole->samples_;
                // Keeps the length the header promised, which the silent backend already used.
                samples_.resize(
                    static_cast<std::size_t>(frames_) * static_cast<std::size_t>(channels_), 0.0f);
            }
            // Set after a failure as well: call_once does not run again, so the file is not
            // retried.
            decoded_ = true;
        });
    }
    return samples_;
}

std::shared_ptr<AudioClip> AudioClip::OpenWav(const std::string& path, Log& log) {
    std::string openError;
    SDL_RWops* file = Assets::Open(path, kMaxSoundFileBytes, openError);
    if (file == nullptr) {
        return LoadWav(path, log);  // it reports what is wrong
    }
    // RIFF chunks: "fmt " gives the shape, "data" the length; anything else is skipped.
    auto read = [&](unsigned char* into, std::size_t size) {
        return SDL_RWread(file, into, 1, size) == size;
    };
    // Moves relative to the current position, so it has to follow the read of the chunk's head.
    auto skip = [&](Sint64 bytes) { return SDL_RWseek(file, bytes, RW_SEEK_CUR) >= 0; };
    // Starts at the highest byte and shifts down to the lowest, undoing little-endian order: 44 AC
    // 00 00 gives 44100.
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
    // -1 means no data chunk has been found; 0 is a valid, empty one. The loop below stops as soon
    // as this is no longer negative, so a "fmt " chunk placed after the data is not seen and the
    // file falls back to LoadWav.
    Sint64 dataBytes = -1;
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
            // The format block may be longer than the 16 bytes used here, and RIFF pads odd chunks
            // to an even length. A size of 18 leaves 2 bytes to skip, a size of 17 also 2.
            ok = read(fmt, 16) && skip(static_cast<Sint64>(size - 16 + size % 2));
            format = little(fmt, 2);
            channels = little(fmt + 2, 2);
            rate = little(fmt + 4, 4);
            blockAlign = little(fmt + 12, 2);
        } else if (std::memcmp(head, "data", 4) == 0) {
            // The position now stands at the first data byte, so the distance to the end of the
            // file is what the chunk can really hold.
            const Sint64 start = SDL_RWtell(file);
            const Sint64 end = SDL_RWsize(file);
            // A header may promise more than the file holds; SDL reads what is there.
            dataBytes = start >= 0 && end >= start ? std::min<Sint64>(size, end - start) : -1;
            ok = dataBytes >= 0;
        } else {
            // The padding byte of an odd chunk is not counted in its size: a 5-byte chunk takes up
            // 6.
            ok = skip(static_cast<Sint64>(size + size % 2));
        }
    }
    // Closed before the checks, because LoadWav opens the same path again on its own.
    SDL_RWclose(file);
    // Plain integer PCM (1), float (3) or their extensible form: blocks are frames.
    const bool plain = format == 1 || format == 3 || format == 0xFFFE;
    if (!ok || !plain || channels == 0 || rate == 0 || blockAlign == 0 ||
        rate > static_cast<std::uint32_t>(std::numeric_limits<int>::max()) ||
        dataBytes / blockAlign > std::numeric_limits<int>::max()) {
        return LoadWav(path, log);
    }
    // Built with no samples, so the constructor sets the frame count to 0 and the header's figure
    // replaces it below. The channel count must match what LoadWav will produce (2 for a
    // six-channel file), or Samples would discard the decoded data.
    auto clip =
        std::shared_ptr<AudioClip>(new AudioClip(std::filesystem::path(path).stem().string(), {},
                                                 channels >= 2 ? 2 : 1, static_cast<int>(rate)));
    // A block holds one sample for each channel of the file: 400000 bytes of 16-bit stereo with a
    // block of 4 make 100000 frames.
    clip->frames_ = static_cast<int>(dataBytes / static_cast<Sint64>(blockAlign));
    // The path is what marks the clip as lazy, so it has to be set before the clip is shared.
    clip->path_ = path;
    clip->decoded_ = false;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::OpenOgg(const std::string& path, Log& log) {
    // The stream's headers give its shape and length without decoding a sample.
    const InputFile::Contents file = Assets::Read(path, kMaxSoundFileBytes);
    if (!file.ok) {
        return LoadOgg(path, log);  // it reports what is wrong
    }
    // Refers to file.bytes, so file must stay alive until ov_clear.
    MemoryReader reader{file.bytes, 0};
    OggVorbis_File vorbis;
    if (ov_open_callbacks(&reader, &vorbis, nullptr, 0, MemoryCallbacks()) != 0) {
        return LoadOgg(path, log);
    }
    const vorbis_info* info = ov_info(&vorbis, -1);
    const int channels = info != nullptr ? info->channels : 0;
    const long rate = info != nullptr ? info->rate : 0;
    // Needs a seekable stream, which the seek and tell callbacks provide; a failure comes back
    // negative and is caught below.
    const ogg_int64_t frames = ov_pcm_total(&vorbis, -1);
    // The info pointer belongs to the decoder and dies here, which is why channels and rate were
    // copied out first.
    ov_clear(&vorbis);
    // These are the limits LoadOgg applies, so the fallback can name the reason in the log. They
    // also guarantee that the rate and frame count fit an int.
    if ((channels != 1 && channels != 2) || rate <= 0 || rate > kMaxSampleRate || frames < 0 ||
        frames > static_cast<ogg_int64_t>(kMaxDecodedFrames)) {
        return LoadOgg(path, log);
    }
    auto clip = std::shared_ptr<AudioClip>(new AudioClip(
        std::filesystem::path(path).stem().string(), {}, channels, static_cast<int>(rate)));
    clip->frames_ = static_cast<int>(frames);
    clip->path_ = path;
    clip->decoded_ = false;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<float> samples,
                                                  int channels, int sampleRate) {
    if ((channels != 1 && channels != 2) || sampleRate <= 0) {
        return nullptr;
    }
    // Cuts to whole frames: 7 stereo samples become 6.
    samples.resize(samples.size() - samples.size() % channels);
    for (float& sample : samples) {
        // Non-finite values are tested for first, because clamping a NaN would leave it a NaN.
        sample = std::isfinite(sample) ? std::clamp(sample, -1.0f, 1.0f) : 0.0f;
    }
    // The constructor is private, so make_shared cannot be used.
    return std::shared_ptr<AudioClip>(
        new AudioClip(std::move(name), std::move(samples), channels, sampleRate));
}

std::shared_ptr<AudioClip> AudioClip::FromPcm16(std::string name,
                                                const std::vector<std::int16_t>& samples,
                                                int channels, int sampleRate) {
    std::vector<float> converted(samples.size());
    // Dividing by 32768 maps -32768 to exactly -1 and 32767 to just under 1, so no value needs
    // clamping.
    std::transform(samples.begin(), samples.end(), converted.begin(),
                   [](std::int16_t s) { return static_cast<float>(s) / 32768.0f; });
    return FromSamples(std::move(name), std::move(converted), channels, sampleRate);
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::string& path, Log& log) {
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    std::string openError;
    SDL_RWops* file = Assets::Open(path, kMaxSoundFileBytes, openError);
    if (file == nullptr) {
        log.Error("cannot load sound \"" + path + "\": " + openError);
        return nullptr;
    }
    // freesrc 1: SDL closes the file either way.
    if (SDL_LoadWAV_RW(file, 1, &spec, &buffer, &length) == nullptr) {
        log.Error("cannot load sound \"" + path + "\": " + SDL_GetError());
        return nullptr;
    }
    const Uint8 channels = spec.channels >= 2 ? 2 : 1;
    // One conversion path for every WAV flavour: SDL's stream turns it into float frames.
    SDL_AudioStream* stream = SDL_NewAudioStream(spec.format, spec.channels, spec.freq,
                                                 AUDIO_F32SYS, channels, spec.freq);
    std::vector<float> samples;
    // The flush tells SDL that no more input follows; without it the converter could hold back the
    // last samples and the available count would be short.
    bool ok = stream != nullptr &&
              SDL_AudioStreamPut(stream, buffer, static_cast<int>(length)) == 0 &&
              SDL_AudioStreamFlush(stream) == 0;
    if (ok) {
        // SDL counts in bytes, the vector in floats.
        samples.resize(static_cast<std::size_t>(SDL_AudioStreamAvailable(stream)) / sizeof(float));
        const int got = SDL_AudioStreamGet(stream, samples.data(),
                                           static_cast<int>(samples.size() * sizeof(float)));
        ok = got >= 0;
        samples.resize(ok ? static_cast<std::size_t>(got) / sizeof(float) : 0);
    }
    // Copied before the cleanup, since later SDL calls may replace the message.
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

std::shared_ptr<AudioClip> AudioClip::LoadOgg(const std::string& path, Log& log) {
    const InputFile::Contents file = Assets::Read(path, kMaxSoundFileBytes);
    if (!file.ok) {
        log.Error("cannot load sound \"" + path + "\": " + file.error);
        return nullptr;
    }
    MemoryReader reader{file.bytes, 0};
    OggVorbis_File vorbis;
    if (const int opened = ov_open_callbacks(&reader, &vorbis, nullptr, 0, MemoryCallbacks());
        opened != 0) {
        log.Error("cannot load sound \"" + path + "\": " + VorbisError(opened));
        return nullptr;
    }
    const vorbis_info* info = ov_info(&vorbis, -1);
    const int channels = info != nullptr ? info->channels : 0;
    const long rate = info != nullptr ? info->rate : 0;
    std::string error;
    if (channels != 1 && channels != 2) {
        error = "it has " + std::to_string(channels) + " channels; only mono and stereo are played";
    } else if (rate <= 0 || rate > kMaxSampleRate) {
        error = "its sample rate " + std::to_string(rate) + " Hz is out of range";
    }
    std::vector<float> samples;
    // 28,800,000 frames, so 57,600,000 samples for stereo. At 44.1 kHz the frame cap is reached
    // after about 653 seconds.
    const std::size_t maxSamples = kMaxDecodedFrames * static_cast<std::size_t>(channels);
    int section = 0;
    // Not entered when the shape was refused above, so the code still passes through ov_clear
    // before it reports.
    while (error.empty()) {
        float** pcm = nullptr;
        // Returns at most 4096 frames, often fewer; 0 is the end of the stream and a negative
        // value an error code.
        const long frames = ov_read_float(&vorbis, &pcm, 4096, &section);
        if (frames == 0) {
            break;
        }
        if (frames < 0) {
            error = VorbisError(static_cast<int>(frames));
            break;
        }
        // A stream may claim any length; one past the cap is refused, not held in memory.
        if (samples.size() + static_cast<std::size_t>(frames * channels) > maxSamples) {
            error = "it lasts longer than " + std::to_string(kMaxDecodedFrames) + " frames";
            break;
        }
        // Vorbis hands out one array per channel; the clip wants them interleaved, so stereo is
        // stored as L0 R0 L1 R1.
        for (long i = 0; i < frames; ++i) {
            for (int c = 0; c < channels; ++c) {
                samples.push_back(pcm[c][i]);
            }
        }
    }
    ov_clear(&vorbis);
    if (!error.empty()) {
        log.Error("cannot load sound \"" + path + "\": " + error);
        return nullptr;
    }
    return FromSamples(std::filesystem::path(path).stem().string(), std::move(samples), channels,
                       static_cast<int>(rate));
}

std::shared_ptr<AudioClip> AudioClip::LoadSound(const std::string& stem, Log& log) {
    // With an error code, exists returns false instead of throwing when the path cannot be
    // examined.
    std::error_code ignored;
    // The choice rests on existence alone: an .ogg that turns out to be damaged gives null, even
    // when a .wav stands beside it.
    if (std::filesystem::exists(stem + ".ogg", ignored)) {
        return OpenOgg(stem + ".ogg", log);
    }
    if (!std::filesystem::exists(stem + ".wav", ignored)) {
        log.Error("cannot load sound \"" + stem + "\": neither \"" + stem + ".ogg\" nor \"" + stem +
                  ".wav\" exists");
        return nullptr;
    }
    return OpenWav(stem + ".wav", log);
}

float AudioClip::Peak() const {
    // Stays 0 for a clip without samples. Negative swings count by size, so -0.8 gives 0.8.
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
    // The RIFF size leaves out its own 8 bytes: 4 for "WAVE", 24 for the format chunk and 8 for
    // the data head make 36.
    PutLittleEndian(out, 36 + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    PutLittleEndian(out, 16, 4);  // size of the format block
    PutLittleEndian(out, 1, 2);   // integer PCM
    PutLittleEndian(out, static_cast<std::uint32_t>(channels_), 2);
    PutLittleEndian(out, static_cast<std::uint32_t>(sampleRate_), 4);
    // Bytes per second, then bytes per frame: 48 kHz stereo gives 192000 and 4.
    PutLittleEndian(out, static_cast<std::uint32_t>(sampleRate_ * channels_ * 2), 4);
    PutLittleEndian(out, static_cast<std::uint32_t>(channels_ * 2), 2);
    PutLittleEndian(out, 16, 2);
    tag("data");
    PutLittleEndian(out, dataBytes, 4);
    for (float sample : samples) {
        // Scaling by 32767 keeps both ends within 16 bits: 0.5 becomes 16384 and -1 becomes
        // -32767, stored as 01 80.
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

bool AudioClip::SaveOgg(const std::string& path, float quality, std::string& error) const {
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels_, sampleRate_, std::clamp(quality, -0.1f, 1.0f)) !=
        0) {
        vorbis_info_clear(&info);
        error = "cannot write \"" + path + "\": Vorbis cannot encode " + std::to_string(channels_) +
                " channels at " + std::to_string(sampleRate_) + " Hz";
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    // A fixed serial number: the same clip encodes to the same bytes on every build.
    ogg_stream_init(&stream, 1);

    // The whole file is gathered in memory first, so that it can be written in one step at the
    // end.
    std::string out;
    ogg_page page;
    const auto putPage = [&out](const ogg_page& p) {
        out.append(reinterpret_cast<const char*>(p.header), static_cast<std::size_t>(p.header_len));
        out.append(reinterpret_cast<const char*>(p.body), static_cast<std::size_t>(p.body_len));
    };
    ogg_packet identification;
    ogg_packet comments;
    ogg_packet codebooks;
    vorbis_analysis_headerout(&dsp, &comment, &identification, &comments, &codebooks);
    // Vorbis requires this order: identification, comments, codebooks, then audio.
    ogg_stream_packetin(&stream, &identification);
    ogg_stream_packetin(&stream, &comments);
    ogg_stream_packetin(&stream, &codebooks);
    // The headers stand on pages of their own, as decoders expect.
    while (ogg_stream_flush(&stream, &page) != 0) {
        putPage(page);
    }
    // Moves what the encoder has ready into out: blocks are analysed, pass through the bitrate
    // management, come back as packets, and full pages are appended. It follows each
    // vorbis_analysis_wrote, including the final one with 0 frames.
    const auto drain = [&] {
        ogg_packet packet;
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    putPage(page);
                }
            }
        }
    };
    constexpr int kFramesPerBlock = 4096;
    const int frames = FrameCount();
    // Feeds the encoder in slices to keep its buffer small: 10000 frames go in as 4096, 4096 and
    // 1808.
    for (int start = 0; start < frames; start += kFramesPerBlock) {
        const int count = std::min(kFramesPerBlock, frames - start);
        float** buffer = vorbis_analysis_buffer(&dsp, count);
        for (int i = 0; i < count; ++i) {
            for (int c = 0; c < channels_; ++c) {
                buffer[c][i] = samples_[static_cast<std::size_t>((start + i) * channels_ + c)];
            }
        }
        vorbis_analysis_wrote(&dsp, count);
        drain();
    }
    vorbis_analysis_wrote(&dsp, 0);  // the end of the stream
    drain();
    // pageout above gives out only pages it considers complete, so the last partly filled one must
    // be forced out.
    while (ogg_stream_flush(&stream, &page) != 0) {
        putPage(page);
    }
    // The info goes last because the encoder state refers to it.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);

    const OutputFile::Outcome written = OutputFile::Write(path, out);
    if (!written.ok) {
        error = written.error;
        return false;
    }
    return true;
}

}  // namespace engine
