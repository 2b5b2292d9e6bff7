/*
 * Checks how WAV bytes become a clip, first straight from memory and then through the content
 * system. The memory tests build small files with the WavBytes helpers and call FromWav, which
 * either gives a clip or fills an error text. The WavContent fixture writes files into a folder of
 * its own, registers the audio types and points Content at that folder, so a load runs from path
 * to clip and its errors carry the file name. Content's root and cache are global, so the fixture
 * sets them up and clears the cache for each test.
 */
#include "platform/audio/audio.h"
#include "platform/engine/content.h"
#include "platform/engine/files.h"
#include "tests/platform/audio/wav_bytes.h"
#include "tests/test_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace {

using namespace WavBytes;
using Engine::AudioClip;

struct GoodCase {
  const char* name;
  Layout layout;
  // In seconds, frames divided by frequency: 22050 frames at 44100 per second give 0.5. The
  // channel count plays no part.
  double length;
};

TEST(Wav, ReadsLengthChannelsAndFrequency) {
  const GoodCase cases[] = {
      {"mono 8-bit", {1, 8000, 8, 4000}, 0.5},
      {"stereo 16-bit", {2, 44100, 16, 22050}, 0.5},
      {"mono 16-bit", {1, 22050, 16, 11025}, 0.5},
      {"stereo 8-bit, odd frame count", {2, 11025, 8, 3}, 3.0 / 11025},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    auto clip = AudioClip::FromWav(Make(c.layout), error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->channels(), c.layout.channels);
    EXPECT_EQ(clip->frequency(), int(c.layout.frequency));
    EXPECT_EQ(clip->samples(), int(c.layout.frames));
    EXPECT_DOUBLE_EQ(clip->length(), c.length);
    // The samples are counted per channel here: 22050 stereo frames are 44100 values, whether the
    // file stored them in 8 or 16 bits.
    EXPECT_EQ(clip->pcm().size(), size_t(c.layout.frames) * c.layout.channels);
  }
}

TEST(Wav, WidensEightBitAndReadsSixteenBitLittleEndian) {
  std::string error;
  // Eight-bit samples are unsigned with silence at 128, so each becomes (value - 128) * 256: 0
  // gives -32768, 128 gives 0 and 255 gives 32512, not 32767.
  auto eight = AudioClip::FromWav(Riff({{"fmt ", Fmt({1, 8000, 8, 3})}, {"data", {0, 128, 255}}}), error);
  ASSERT_TRUE(eight) << error;
  EXPECT_EQ(eight->pcm(), (std::vector<int16_t>{-32768, 0, 32512}));

  // The low byte comes first: 0x34 0x12 is 0x1234, and 0x00 0x80 is 0x8000, which is -32768 as a
  // signed value.
  auto sixteen = AudioClip::FromWav(Riff({{"fmt ", Fmt({2, 8000, 16, 1})}, {"data", {0x34, 0x12, 0x00, 0x80}}}), error);
  ASSERT_TRUE(sixteen) << error;
  EXPECT_EQ(sixteen->pcm(), (std::vector<int16_t>{0x1234, -32768}));
}

TEST(Wav, SkipsOtherChunksIncludingOddSizedOnes) {
  const Layout layout{1, 8000, 8, 5};
  std::string error;
  // The LIST body has 5 bytes, and PutChunk adds a pad byte that the chunk size does not count. A
  // reader that steps 5 bytes instead of 6 lands on the pad and misses the format chunk. The data
  // body is odd too, and its pad must not become a sixth sample.
  auto clip = AudioClip::FromWav(
      Riff({{"LIST", {'I', 'N', 'F', 'O', 'x'}}, {"fmt ", Fmt(layout)}, {"fact", {1, 0, 0, 0}}, {"data", Data(layout)}}),
      error);
  ASSERT_TRUE(clip) << error;
  EXPECT_EQ(clip->samples(), 5);
}

struct BadCase {
  const char* name;
  std::function<std::vector<uint8_t>()> bytes;
  const char* reason;  // a part of the error
};

// Starts from a well-formed file and spoils one thing in it. An edit that changes the length
// leaves the RIFF size as it was unless it sets it again, which is how the cut files come to
// announce more than they hold.
std::vector<uint8_t> Edited(std::function<void(std::vector<uint8_t>&)> edit, Layout layout = {}) {
  auto b = Make(layout);
  edit(b);
  return b;
}

TEST(Wav, RejectsTruncatedAndLyingFilesWithTheReason) {
  const Layout stereo16{2, 8000, 16, 10};
  // Each reason is specific enough to show which check refused the file. Two with numbers: mono
  // 8-bit has a block size of 1, so a field saying 2 is a lie, and 6 data bytes at 4 bytes a
  // stereo 16-bit frame are one frame and a half.
  const BadCase cases[] = {
      {"empty", [] { return std::vector<uint8_t>{}; }, "RIFF WAVE"},
      {"not RIFF", [] { return Edited([](auto& b) { b[3] = 'X'; }); }, "RIFF WAVE"},
      {"not WAVE", [] { return Edited([](auto& b) { b[8] = 'A'; }); }, "RIFF WAVE"},
      {"cut in the samples", [] { return Edited([](auto& b) { b.resize(b.size() - 10); }); }, "truncated"},
      {"cut in the header", [] { return Edited([](auto& b) { b.resize(30); }); }, "truncated"},
      {"data size past the end",
       [] { return Edited([](auto& b) { Set32(b, kDataSize, 1u << 30); }); }, "claims 1073741824 bytes"},
      {"chunk header cut",
       [] { return Edited([](auto& b) { b.insert(b.end(), {'a', 'b', 'c'}); Set32(b, 4, uint32_t(b.size() - 8)); }); },
       "complete chunk header"},
      {"no format chunk", [] { return Riff({{"data", {1, 2}}}); }, "'fmt ' chunk"},
      {"no data chunk", [] { return Riff({{"fmt ", Fmt({})}}); }, "'data' chunk"},
      {"two data chunks", [] { return Riff({{"fmt ", Fmt({})}, {"data", {1}}, {"data", {2}}}); }, "one 'data' chunk"},
      {"short format chunk", [] { return Riff({{"fmt ", {1, 0, 1, 0}}, {"data", {1}}}); }, "at least 16 bytes"},
      {"float samples", [] { return Edited([](auto& b) { Set16(b, kFormatCode, 3); }); }, "not format 3"},
      {"three channels", [] { return Edited([](auto& b) { Set16(b, kChannels, 3); }); }, "1 or 2 channels"},
      {"24 bits", [] { return Edited([](auto& b) { Set16(b, kBits, 24); }); }, "8 or 16 bits"},
      {"no sample rate", [] { return Edited([](auto& b) { Set32(b, kFrequency, 0); }); }, "sample rate"},
      {"block size lies", [] { return Edited([](auto& b) { Set16(b, kBlockAlign, 2); }); }, "block size of 1"},
      {"half a frame",
       [=] { return Riff({{"fmt ", Fmt(stereo16)}, {"data", {1, 2, 3, 4, 5, 6}}}); }, "whole frames of 4 bytes"},
      {"no samples", [] { return Riff({{"fmt ", Fmt({})}, {"data", {}}}); }, "whole frames"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_FALSE(AudioClip::FromWav(c.bytes(), error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

class WavContent : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = Tests::TestFolder("tarnwick-wav");
    std::filesystem::create_directories(root_ / "audio");
    Engine::RegisterAudioTypes();
    Engine::Content::SetRoot(root_);
  }
  void TearDown() override {
    // The cache outlives a test, and several tests write the same path, such as audio/shot.wav. A
    // clip kept from one would stand in for the file of the next.
    Engine::Content::ClearCache();
    std::filesystem::remove_all(root_);
  }
  // An output stream does not create folders, so the parent is made first. The stream is a
  // temporary and closes at the end of its statement, so the bytes are on file before a load
  // follows.
  void Write(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories((root_ / path).parent_path());
    std::ofstream(root_ / path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  void Write(const std::string& path, const std::string& text) {
    Write(path, std::vector<uint8_t>(text.begin(), text.end()));
  }
  std::filesystem::path root_;
};

TEST_F(WavContent, LoadsAClipNamedAfterItsFile) {
  Write("audio/shot.wav", Make({2, 16000, 16, 8000}));
  Engine::ContentErrors errors;
  auto* clip = Engine::Content::Load<AudioClip>("audio/shot.wav", errors);
  ASSERT_TRUE(clip) << errors.Joined();
  EXPECT_EQ(clip->name(), "shot");
  EXPECT_EQ(clip->channels(), 2);
  EXPECT_DOUBLE_EQ(clip->length(), 0.5);
}

TEST_F(WavContent, ReportsABrokenFileByNameAndReason) {
  auto bytes = Make();
  // The default layout is 44 header bytes and 4000 one-byte samples, 4044 in all. The cut leaves
  // 100 bytes but not a new RIFF size, hence the two numbers in the message.
  bytes.resize(100);
  Write("audio/cut.wav", bytes);
  Engine::ContentErrors errors;
  EXPECT_FALSE(Engine::Content::Load("audio/cut.wav", errors));
  ASSERT_EQ(errors.lines.size(), 1u);
  EXPECT_NE(errors.lines[0].find("cut.wav"), std::string::npos) << errors.lines[0];
  EXPECT_NE(errors.lines[0].find("expected the 4044 bytes the RIFF header announces, but the file has 100"),
            std::string::npos)
      << errors.lines[0];
}

TEST_F(WavContent, SourcesInContentReferToClipsByPath) {
  Write("audio/shot.wav", Make());
  Write("prefabs/Gun.json", R"({"root": {"name": "Gun", "components": [{"type": "AudioSource", "fields": {
      "clip": "audio/shot.wav", "volume": 0.5, "loop": true, "playOnAwake": false, "traceKey": "Core.Sound.Shot"}}]}})");
  Engine::ContentErrors errors;
  auto* gun = Engine::Content::Load<Engine::GameObject>("prefabs/Gun", errors);
  ASSERT_TRUE(gun) << errors.Joined();
  auto* source = gun->GetComponent<Engine::AudioSource>();
  ASSERT_TRUE(source);
  ASSERT_TRUE(source->clip());
  EXPECT_EQ(source->clip()->name(), "shot");
  EXPECT_EQ(source->volume(), 0.5f);
  EXPECT_TRUE(source->loop());
  EXPECT_EQ(source->traceKey(), "Core.Sound.Shot");
}

TEST_F(WavContent, ASourceReferringToABrokenClipNamesTheField) {
  // Four bytes carry the right tag but no complete header, so the clip fails while the prefab
  // itself is well formed. The error has to lead from the prefab through the field to the clip.
  Write("audio/cut.wav", std::vector<uint8_t>{'R', 'I', 'F', 'F'});
  Write("prefabs/Gun.json",
        R"({"root": {"name": "Gun", "components": [{"type": "AudioSource", "fields": {"clip": "audio/cut.wav"}}]}})");
  Engine::ContentErrors errors;
  Engine::Content::Load("prefabs/Gun", errors);
  const std::string all = errors.Joined();
  EXPECT_NE(all.find("Gun.json"), std::string::npos) << all;
  EXPECT_NE(all.find("fields.clip"), std::string::npos) << all;
  EXPECT_NE(all.find("cut.wav"), std::string::npos) << all;
}

}  // namespace

// A clip is read only from a regular file of bounded size: a link to a
// device or a FIFO in its place is one error line, not a wait or a flood.
TEST_F(WavContent, OnlyARegularFileOfBoundedSizeIsReadAsAClip) {
  namespace fs = std::filesystem;
  fs::create_symlink("/dev/urandom", root_ / "audio/noise.wav");
  fs::create_symlink("/dev/zero", root_ / "audio/zero.wav");
  // Opening a FIFO to read normally waits for a writer, and there is none here. The kind of file
  // must be settled first, or this test hangs.
  ASSERT_EQ(mkfifo((root_ / "audio/pipe.wav").c_str(), 0666), 0);
  Write("audio/huge.wav", Make());
  // Growing the file keeps its valid header at the front. The expected line is about the size
  // alone, one byte over the limit: 16777217 against 16777216.
  fs::resize_file(root_ / "audio/huge.wav", Engine::kMaxContentFileBytes + 1);
  const std::pair<const char*, const char*> cases[] = {
      {"audio/noise.wav", "audio/noise.wav: $: expected a regular file (not a folder, device, FIFO or socket)"},
      {"audio/zero.wav", "audio/zero.wav: $: expected a regular file (not a folder, device, FIFO or socket)"},
      {"audio/pipe.wav", "audio/pipe.wav: $: expected a regular file (not a folder, device, FIFO or socket)"},
      {"audio/huge.wav", "audio/huge.wav: $: expected a file of at most 16777216 bytes, not 16777217"},
  };
  for (const auto& [path, expected] : cases) {
    Engine::ContentErrors errors;
    EXPECT_FALSE(Engine::Content::Load(path, errors)) << path;
    EXPECT_EQ(errors.lines, (std::vector<std::string>{expected}));
  }
}
