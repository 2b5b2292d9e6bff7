#pragma once
// WAV files built byte by byte, so tests say exactly which header field is
// wrong instead of shipping binary fixtures.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace WavBytes {

inline void Put16(std::vector<uint8_t>& b, uint16_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
inline void Put32(std::vector<uint8_t>& b, uint32_t v) {
  Put16(b, uint16_t(v));
  Put16(b, uint16_t(v >> 16));
}
inline void Set32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
}
inline void Set16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
  b[at] = uint8_t(v);
  b[at + 1] = uint8_t(v >> 8);
}
inline void PutChunk(std::vector<uint8_t>& b, const char* tag, const std::vector<uint8_t>& body) {
  b.insert(b.end(), tag, tag + 4);
  Put32(b, uint32_t(body.size()));
  b.insert(b.end(), body.begin(), body.end());
  if (body.size() % 2) b.push_back(0);
}

struct Layout {
  uint16_t channels = 1;
  uint32_t frequency = 8000;
  uint16_t bits = 8;
  uint32_t frames = 4000;
};

inline std::vector<uint8_t> Fmt(const Layout& s) {
  std::vector<uint8_t> f;
  const uint16_t block = uint16_t(s.channels * s.bits / 8);
  Put16(f, 1);
  Put16(f, s.channels);
  Put32(f, s.frequency);
  Put32(f, s.frequency * block);
  Put16(f, block);
  Put16(f, s.bits);
  return f;
}

// Sample i of the data is (i * 37) as a byte pattern, so decoding is checkable.
inline std::vector<uint8_t> Data(const Layout& s) {
  std::vector<uint8_t> d(size_t(s.frames) * s.channels * s.bits / 8);
  for (size_t i = 0; i < d.size(); ++i) d[i] = uint8_t(i * 37);
  return d;
}

// A RIFF file of the given chunks, with a correct RIFF size.
inline std::vector<uint8_t> Riff(const std::vector<std::pair<const char*, std::vector<uint8_t>>>& chunks) {
  std::vector<uint8_t> b = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
  for (const auto& [tag, body] : chunks) PutChunk(b, tag, body);
  Set32(b, 4, uint32_t(b.size() - 8));
  return b;
}

inline std::vector<uint8_t> Make(const Layout& s = {}) { return Riff({{"fmt ", Fmt(s)}, {"data", Data(s)}}); }

// Offsets of the fields of a file made by Make().
constexpr size_t kFormatCode = 20, kChannels = 22, kFrequency = 24, kBlockAlign = 32, kBits = 34, kDataSize = 40,
                 kDataStart = 44;

}  // namespace WavBytes
