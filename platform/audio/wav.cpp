/*
 * Checks a WAV file held in memory and decodes it into 16-bit samples. ParseWav walks the RIFF
 * chunks and remembers where the format and the sample data lie; only then does ReadFormat judge
 * the one and Decode convert the other, so the two chunks may come in either order. The output is
 * written after every check has passed, so a refusal leaves it untouched.
 */
#include "platform/audio/wav.h"

#include <cstring>
#include <optional>

namespace Engine {

namespace {

// Little-endian whatever the host: the bytes 0x44 0xAC give 0xAC44, which is 44100.
uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
// Each byte is widened to unsigned first, as shifting a large top byte by 24 in an int would
// overflow.
uint32_t U32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
bool Tag(const uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

struct Format {
  int channels;
  int frequency;
  int bitsPerSample;
  int blockAlign;
};

struct Chunk {
  const uint8_t* data;
  size_t size;
};

std::optional<Format> ReadFormat(Chunk fmt, std::string& error) {
  if (fmt.size < 16) {
    error = "a 'fmt ' chunk of at least 16 bytes, not " + std::to_string(fmt.size);
    return std::nullopt;
  }
  const uint16_t code = U16(fmt.data);
  // A rate above the int range turns negative here, so the range check below reads the raw
  // unsigned value again.
  Format f{U16(fmt.data + 2), int(U32(fmt.data + 4)), U16(fmt.data + 14), U16(fmt.data + 12)};
  if (code != 1) {
    error = "PCM samples (format 1), not format " + std::to_string(code);
  } else if (f.channels != 1 && f.channels != 2) {
    error = "1 or 2 channels, not " + std::to_string(f.channels);
  } else if (f.bitsPerSample != 8 && f.bitsPerSample != 16) {
    error = "8 or 16 bits per sample, not " + std::to_string(f.bitsPerSample);
  } else if (U32(fmt.data + 4) == 0 || U32(fmt.data + 4) > 384000) {
    error = "a sample rate from 1 to 384000 Hz, not " + std::to_string(U32(fmt.data + 4));
  } else if (f.blockAlign != f.channels * f.bitsPerSample / 8) {
    error = "a block size of " + std::to_string(f.channels * f.bitsPerSample / 8) + " bytes for " +
            std::to_string(f.channels) + " channel(s) of " + std::to_string(f.bitsPerSample) + " bits, not " +
            std::to_string(f.blockAlign);
  } else {
    return f;
  }
  return std::nullopt;
}

void Decode(const Format& f, Chunk data, std::vector<int16_t>& out) {
  const size_t count = data.size / size_t(f.bitsPerSample / 8);
  out.resize(count);
  // Eight-bit samples are unsigned with silence at 128: 0 becomes -32768, 128 becomes 0 and 255
  // becomes 32512.
  for (size_t i = 0; i < count; ++i)
    out[i] = f.bitsPerSample == 8 ? int16_t((int(data.data[i]) - 128) * 256) : int16_t(U16(data.data + 2 * i));
}

}  // namespace

bool ParseWav(std::span<const uint8_t> bytes, WavData& out, std::string& error) {
  const uint8_t* p = bytes.data();
  const size_t size = bytes.size();
  if (size < 12 || !Tag(p, "RIFF") || !Tag(p + 8, "WAVE")) {
    error = "a RIFF WAVE file (it starts with \"RIFF\", a size and \"WAVE\")";
    return false;
  }
  // Bytes after the RIFF chunk are tolerated; a RIFF chunk longer than the
  // file is how a cut-off download or copy shows.
  const uint64_t riffEnd = uint64_t(U32(p + 4)) + 8;
  if (riffEnd > size) {
    error = "the " + std::to_string(riffEnd) + " bytes the RIFF header announces, but the file has " +
            std::to_string(size) + " (truncated)";
    return false;
  }
  std::optional<Chunk> fmt, data;
  // Positions are 64-bit, so adding a 32-bit chunk size cannot wrap. A riffEnd below 12 skips the
  // loop, and the missing chunks are reported after it.
  for (uint64_t at = 12; at < riffEnd;) {
    if (riffEnd - at < 8) {
      error = "a complete chunk header at byte " + std::to_string(at);
      return false;
    }
    const uint64_t chunkSize = U32(p + at + 4);
    // The header check above keeps this subtraction from going below zero.
    if (chunkSize > riffEnd - at - 8) {
      error = "a chunk that fits in the file, but the one at byte " + std::to_string(at) + " claims " +
              std::to_string(chunkSize) + " bytes and only " + std::to_string(riffEnd - at - 8) + " follow";
      return false;
    }
    const Chunk chunk{p + at + 8, size_t(chunkSize)};
    for (auto [slot, tag] : {std::pair{&fmt, "fmt "}, std::pair{&data, "data"}}) {
      if (!Tag(p + at, tag)) continue;
      if (*slot) {
        error = std::string("one '") + tag + "' chunk, but there are more";
        return false;
      }
      *slot = chunk;
    }
    // A chunk of 5 bytes takes 8 + 5 + 1 = 14. A missing pad byte after the last chunk only moves
    // the position one past riffEnd, which ends the loop.
    at += 8 + chunkSize + (chunkSize & 1);  // chunks are padded to even sizes
  }
  if (!fmt || !data) {
    error = std::string("a '") + (fmt ? "data" : "fmt ") + "' chunk";
    return false;
  }
  const std::optional<Format> format = ReadFormat(*fmt, error);
  if (!format) return false;
  // At least one whole frame is what gives an AudioClip a length above zero.
  if (data->size == 0 || data->size % size_t(format->blockAlign) != 0) {
    error = "sample data of whole frames of " + std::to_string(format->blockAlign) + " bytes, not " +
            std::to_string(data->size) + " bytes";
    return false;
  }
  out.channels = format->channels;
  out.frequency = format->frequency;
  out.bitsPerSample = format->bitsPerSample;
  Decode(*format, *data, out.samples);
  return true;
}

}  // namespace Engine
