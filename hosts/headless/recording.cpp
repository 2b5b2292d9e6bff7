/*
 * Writes a played run to a text file and reads it back for replay. The file has one JSON object
 * per line: a header with the conditions of the run, the stored preferences, one line per frame
 * with its duration and input, and an end line with the frame count. StartRecording gathers the
 * header, opens the Recorder and hooks it to the input; EndFrame then writes each frame and Close
 * the end line. ReadRecording checks each line strictly: the helpers throw a Refusal at the first
 * thing wrong, and it turns that into one error message.
 */
#include "hosts/headless/recording.h"

#include "core/prefs/date_format.h"
#include "hosts/headless/script.h"
#include "platform/engine/build.h"
#include "platform/render/camera.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <set>

namespace Headless {

using nlohmann::json;
using Engine::InputEvent;

std::string ProgramVersion() { return std::string("tarnwick ") + TW_VERSION; }

// Hashes the names and bytes of the files below `content` into 16 hex digits. If the folder cannot
// be walked to its end, the digest covers what was found until then; with no files at all it is
// the starting value, "cbf29ce484222325".
std::string ContentDigest(const std::filesystem::path& content) {
  namespace fs = std::filesystem;
  std::vector<fs::path> files;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(content, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec)) files.push_back(it->path());
  // Directories are listed in no fixed order and the hash depends on order, so without sorting the
  // same content could give different digests.
  std::sort(files.begin(), files.end());
  // FNV-1a: it tells contents apart; nothing relies on it being hard to forge.
  uint64_t hash = 0xcbf29ce484222325ull;
  auto mix = [&hash](const char* bytes, size_t n) {
    // The cast to an unsigned byte keeps values above 127 from being sign-extended into the upper
    // bits of the hash.
    for (size_t i = 0; i < n; ++i) hash = (hash ^ uint8_t(bytes[i])) * 0x100000001b3ull;
  };
  std::vector<char> buffer(1 << 16);
  for (const fs::path& file : files) {
    // Names are taken relative to `content`, so moving the whole folder elsewhere does not change
    // the digest.
    const std::string name = file.lexically_relative(content).generic_string();
    // The extra byte is the string's closing zero. It separates name from contents, so a file "ab"
    // holding "c" does not hash like a file "a" holding "bc".
    mix(name.c_str(), name.size() + 1);
    std::ifstream in(file, std::ios::binary);
    // A read that meets the end of the file fails but may still have delivered bytes, hence the
    // gcount test. A file of 100,000 bytes is mixed as 65,536 and then 34,464.
    while (in.read(buffer.data(), std::streamsize(buffer.size())) || in.gcount() > 0)
      mix(buffer.data(), size_t(in.gcount()));
    mix("", 1);
  }
  // Sixteen digits and the closing zero; the format pads with zeros, so the digest has the same
  // length for any hash.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

namespace {

// Bounds of what a recording may hold: a day of frames at 60 a second and
// more, the script's own bounds for positions, and sizes far beyond any
// real recording, so that an edited file cannot make the replay allocate
// or run without end.
constexpr long long kMaxFrames = kMaxScriptFrames;
// ReadRecording's messages spell out this limit, the one on preferences and the one on file size
// as fixed words, so change them together.
constexpr size_t kMaxLineBytes = 1 << 20;
constexpr size_t kMaxEventsPerFrame = 10'000;
constexpr size_t kMaxPrefs = 10'000;
constexpr size_t kMaxPrefKeyBytes = 1'024;
constexpr size_t kMaxPrefValueBytes = 1 << 16;
constexpr size_t kMaxKeyNameBytes = 32;
constexpr int kMaxScreen = 16'384;
// A hundred years of 366 days, 3,162,240,000 seconds. That is more than 32 bits hold with a sign,
// hence the LL. It bounds jumps in both directions.
constexpr long long kMaxClockJump = 100LL * 366 * 24 * 3600;
constexpr std::uintmax_t kMaxFileBytes = 1ull << 30;

// Gives the shortest text that reads back as the same float, whatever the locale: 0.1f becomes
// "0.1". The value must be finite, since infinities and NaN come out as words that JSON does not
// accept.
std::string Number(float value) {
  char text[32];
  auto [end, error] = std::to_chars(text, text + sizeof text, value);
  return std::string(text, end);
}

// Writes what ReadEvent parses, so a change to one needs the same change in the other. Pressing
// button 0 at (10, 20.5) becomes ["down",10,20.5,0]. Key names pass through json to get their
// quotes and escapes.
std::string EventText(const RecordedEvent& e) {
  switch (e.kind) {
    case RecordedEvent::Kind::AdClose: return "[\"ad-close\"]";
    case RecordedEvent::Kind::AdvanceClock: return "[\"advance-clock\"," + std::to_string(e.seconds) + "]";
    case RecordedEvent::Kind::Input: break;
  }
  const InputEvent& in = e.input;
  const std::string at = Number(in.position.x) + "," + Number(in.position.y);
  switch (in.kind) {
    case InputEvent::Kind::Down: return "[\"down\"," + at + "," + std::to_string(in.button) + "]";
    case InputEvent::Kind::Move: return "[\"move\"," + at + "]";
    case InputEvent::Kind::Up: return "[\"up\"," + at + "," + std::to_string(in.button) + "]";
    case InputEvent::Kind::KeyDown: return "[\"key-down\"," + json(in.key).dump() + "]";
    case InputEvent::Kind::KeyUp: return "[\"key-up\"," + json(in.key).dump() + "]";
  }
  return "[]";
}

// A refusal: the line, the field and what was wrong.
struct Refusal {
  int line;
  // Empty when the line as a whole is wrong; the message then names no field.
  std::string field;
  std::string problem;
};

// Quotes a wrong value in a message, cut to 37 bytes and three dots so that a huge one cannot
// flood it.
std::string Shown(const json& value) {
  std::string text = value.dump();
  return text.size() > 40 ? text.substr(0, 37) + "..." : text;
}

// Reads the fields of one line, each checked against what it must be.
class LineReader {
 public:
  // Keeps a reference, so the parsed line must outlive the reader. The line number is there for
  // the refusals.
  LineReader(const json& object, int line) : object_(object), line_(line) {}

  // The line holds exactly these fields (the optional ones may be missing).
  void Only(std::initializer_list<const char*> fields) {
    // Catches only fields that do not belong. A missing one is noticed when Field asks for it.
    std::set<std::string> known(fields.begin(), fields.end());
    for (auto it = object_.begin(); it != object_.end(); ++it)
      if (!known.count(it.key())) throw Refusal{line_, it.key(), "not a field of this line"};
  }
  const json& Field(const char* name) const {
    auto it = object_.find(name);
    if (it == object_.end()) throw Refusal{line_, name, "missing"};
    return *it;
  }
  std::string String(const char* name, size_t maxBytes) const {
    const json& v = Field(name);
    if (!v.is_string()) Fail(name, "expected a string", v);
    const std::string& s = v.get_ref<const std::string&>();
    if (s.size() > maxBytes) Fail(name, "expected at most " + std::to_string(maxBytes) + " bytes", v);
    return s;
  }
  long long Whole(const json& v, const std::string& field, long long lo, long long hi) const {
    // The parser keeps whole numbers without a minus sign as unsigned 64-bit values, and one above
    // the signed range would turn wrong in a long long. So the unsigned comparison comes first,
    // which needs `hi` not to be negative. A number written as 3.0 is not an integer here and is
    // refused.
    if (!v.is_number_integer() || (v.is_number_unsigned() && v.get<uint64_t>() > uint64_t(hi)) ||
        v.get<long long>() < lo || v.get<long long>() > hi)
      Fail(field, "expected a whole number from " + std::to_string(lo) + " to " + std::to_string(hi), v);
    return v.get<long long>();
  }
  float Coordinate(const json& v, const std::string& field) const {
    // The bound is checked on the double, before narrowing to float. The message spells the bound
    // out, so it has to follow kMaxScriptCoordinate.
    if (!v.is_number() || !std::isfinite(v.get<double>()) || std::abs(v.get<double>()) > kMaxScriptCoordinate)
      Fail(field, "expected a position within 1000000 pixels", v);
    return v.get<float>();
  }
  // Does not return, and the callers rely on it: they use the value right after the check, without
  // an else.
  [[noreturn]] void Fail(const std::string& field, const std::string& what, const json& found) const {
    throw Refusal{line_, field, what + ", found " + Shown(found)};
  }

 private:
  const json& object_;
  int line_;
};

void ReadScreen(const LineReader& r, const json& v, int& width, int& height) {
  if (!v.is_array() || v.size() != 2) r.Fail("screen", "expected [WIDTH, HEIGHT]", v);
  width = int(r.Whole(v[0], "screen", 1, kMaxScreen));
  height = int(r.Whole(v[1], "screen", 1, kMaxScreen));
}

RecordingHeader ReadHeader(const json& line, int number) {
  LineReader r(line, number);
  // The format first: a later one may hold other fields.
  const long long format = r.Whole(r.Field("recording"), "recording", 1, std::numeric_limits<int>::max());
  if (format != kRecordingFormat)
    throw Refusal{number, "recording",
                  "format " + std::to_string(format) + " is not the one this program reads (" +
                      std::to_string(kRecordingFormat) + ")"};
  // Unknown fields are refused only once the format is known to match, so a file of another format
  // is reported as that and not as having a strange field.
  r.Only({"recording", "program", "content", "seed", "development", "clock", "ads", "screen"});
  RecordingHeader h;
  // Program and content are checked only for type and length here; they are not compared with the
  // running program or its files.
  h.program = r.String("program", 256);
  h.content = r.String("content", 256);
  const json& seed = r.Field("seed");
  // A seed may use all 64 bits, more than the signed range that Whole works in, so it has a check
  // of its own.
  if (!seed.is_number_unsigned() && !(seed.is_number_integer() && seed.get<long long>() >= 0))
    r.Fail("seed", "expected a whole number from 0 to 2^64 - 1", seed);
  h.seed = seed.get<uint64_t>();
  const json& development = r.Field("development");
  if (!development.is_boolean()) r.Fail("development", "expected true or false", development);
  h.development = development.get<bool>();
  h.clock = r.String("clock", 64);
  // The date is parsed only to prove that it can be; the header keeps the text.
  if (!Core::DateFormat::ReadIso(h.clock))
    r.Fail("clock", "expected an ISO 8601 date-time with its offset", r.Field("clock"));
  const std::string ads = r.String("ads", 16);
  if (ads != "at-once" && ads != "window") r.Fail("ads", "expected \"at-once\" or \"window\"", r.Field("ads"));
  h.adsInWindow = ads == "window";
  ReadScreen(r, r.Field("screen"), h.width, h.height);
  return h;
}

Engine::PrefEntry ReadPref(const json& line, int number) {
  LineReader r(line, number);
  r.Only({"pref", "type", "value"});
  Engine::PrefEntry e;
  e.key = r.String("pref", kMaxPrefKeyBytes);
  if (e.key.empty()) r.Fail("pref", "expected a key", r.Field("pref"));
  const std::string type = r.String("type", 16);
  e.value = r.String("value", kMaxPrefValueBytes);
  // Numbers are parsed just to check them. The entry keeps the text as it was read, so a stored
  // value comes back unchanged, digit for digit.
  long long whole = 0;
  if (type == "int") {
    e.type = Engine::PrefType::Int;
    if (!ParseWhole(e.value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), whole))
      r.Fail("value", "expected a whole number that fits 32 bits", r.Field("value"));
  } else if (type == "float") {
    e.type = Engine::PrefType::Float;
    // Stored floats may be anything a float holds, infinities and NaN too.
    float value = 0;
    const char* end = e.value.data() + e.value.size();
    auto [at, error] = std::from_chars(e.value.data(), end, value);
    // The number must take up the entire text: "1.5x" stops before the end and is refused, and so
    // is a value too large for a float.
    if (e.value.empty() || error != std::errc() || at != end) r.Fail("value", "expected a number", r.Field("value"));
  } else if (type == "string") {
    e.type = Engine::PrefType::String;
  } else {
    r.Fail("type", "expected \"int\", \"float\" or \"string\"", r.Field("type"));
  }
  return e;
}

InputEvent Pointer(const LineReader& r, const json& e, const std::string& field, InputEvent::Kind kind) {
  const bool button = kind != InputEvent::Kind::Move;
  // The count includes the kind itself: press and release have four items, a move three because it
  // carries no button.
  if (e.size() != (button ? 4u : 3u))
    r.Fail(field, button ? "expected [KIND, X, Y, BUTTON]" : "expected [\"move\", X, Y]", e);
  InputEvent in;
  in.kind = kind;
  in.position = {r.Coordinate(e[1], field), r.Coordinate(e[2], field)};
  if (button) in.button = int(r.Whole(e[3], field, 0, 2));
  return in;
}

InputEvent Key(const LineReader& r, const json& e, const std::string& field, InputEvent::Kind kind) {
  if (e.size() != 2 || !e[1].is_string()) r.Fail(field, "expected [KIND, KEY NAME]", e);
  const std::string& name = e[1].get_ref<const std::string&>();
  // The cast matters because isalnum is undefined for negative values, which bytes outside ASCII
  // can be where char is signed.
  const bool plain = !name.empty() && name.size() <= kMaxKeyNameBytes &&
                     std::all_of(name.begin(), name.end(), [](char c) { return std::isalnum((unsigned char)c); });
  if (!plain) r.Fail(field, "expected a key name of letters and digits", e[1]);
  InputEvent in;
  in.kind = kind;
  in.key = name;
  return in;
}

// Turns one entry of a frame's list into an event. The index goes into the field name, so a
// refusal points at the entry, as in "events[2]". The pointer and key branches set only the input
// and leave the event's kind at its initial value.
RecordedEvent ReadEvent(const LineReader& r, const json& e, size_t index) {
  const std::string field = "events[" + std::to_string(index) + "]";
  if (!e.is_array() || e.empty() || !e[0].is_string()) r.Fail(field, "expected [KIND, ...]", e);
  const std::string& kind = e[0].get_ref<const std::string&>();
  RecordedEvent out;
  using K = InputEvent::Kind;
  if (kind == "down") out.input = Pointer(r, e, field, K::Down);
  else if (kind == "move") out.input = Pointer(r, e, field, K::Move);
  else if (kind == "up") out.input = Pointer(r, e, field, K::Up);
  else if (kind == "key-down") out.input = Key(r, e, field, K::KeyDown);
  else if (kind == "key-up") out.input = Key(r, e, field, K::KeyUp);
  else if (kind == "ad-close") {
    if (e.size() != 1) r.Fail(field, "expected [\"ad-close\"]", e);
    out.kind = RecordedEvent::Kind::AdClose;
  } else if (kind == "advance-clock") {
    if (e.size() != 2) r.Fail(field, "expected [\"advance-clock\", SECONDS]", e);
    out.kind = RecordedEvent::Kind::AdvanceClock;
    // Negative seconds are accepted, so a recording can also move the clock back.
    out.seconds = r.Whole(e[1], field, -kMaxClockJump, kMaxClockJump);
  } else {
    r.Fail(field, "expected down, move, up, key-down, key-up, ad-close or advance-clock", e[0]);
  }
  return out;
}

// `width` and `height` carry the screen size from line to line and are updated when a line states
// a new one. With a header of 800x600 and a frame stating [600,800], that frame and the following
// ones are 600x800 until another size appears.
RecordedFrame ReadFrame(const json& line, int number, int& width, int& height) {
  LineReader r(line, number);
  r.Only({"dt", "screen", "events"});
  const json& dt = r.Field("dt");
  const double seconds = dt.is_number() ? dt.get<double>() : 0.0;
  // Written as !(x > 0) so that NaN fails too, as does the 0 standing in for a value that is not a
  // number. The limit is tested before the cast, which is undefined for values beyond a float's
  // range. The last test refuses a tiny duration such as 1e-60, which is positive as a double but
  // 0 as a float.
  if (!(seconds > 0) || seconds > std::numeric_limits<float>::max() || !(float(seconds) > 0))
    r.Fail("dt", "expected a positive, finite number of seconds", dt);
  RecordedFrame frame;
  frame.dt = float(seconds);
  if (line.contains("screen")) ReadScreen(r, line["screen"], width, height);
  frame.width = width;
  frame.height = height;
  if (line.contains("events")) {
    const json& events = line["events"];
    if (!events.is_array() || events.size() > kMaxEventsPerFrame)
      r.Fail("events", "expected a list of at most " + std::to_string(kMaxEventsPerFrame) + " events", events);
    for (size_t i = 0; i < events.size(); ++i) frame.events.push_back(ReadEvent(r, events[i], i));
  }
  return frame;
}

}  // namespace

// Reads the whole recording or nothing: at the first refusal `error` gets one message and no
// partial recording is returned. The first line must be the header; later ones are told apart by a
// "pref" or "end" field, and the rest are frames.
std::optional<Recording> ReadRecording(const std::filesystem::path& file, std::string& error) {
  const std::string name = file.generic_string();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec) || std::filesystem::file_size(file, ec) > kMaxFileBytes || ec) {
    error = name + ": expected a recording file (a regular file of at most 1 GiB)";
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = name + ": cannot read the recording";
    return std::nullopt;
  }
  Recording recording;
  int number = 0;
  bool ended = false;
  int width = 0, height = 0;
  try {
    std::string text;
    while (std::getline(in, text)) {
      ++number;
      if (ended) throw Refusal{number, "", "a line after the end line"};
      if (text.size() > kMaxLineBytes) throw Refusal{number, "", "a line longer than 1 MiB"};
      // Parsing is told not to throw, because only Refusal is caught below; bad JSON comes back as
      // a discarded value.
      json line = json::parse(text, nullptr, false);
      if (line.is_discarded() || !line.is_object()) throw Refusal{number, "", "expected a JSON object"};
      if (number == 1) {
        recording.header = ReadHeader(line, number);
        width = recording.header.width;
        height = recording.header.height;
      } else if (line.contains("pref")) {
        // Preferences describe the state before play, so they must all come before the first
        // frame.
        if (!recording.frames.empty()) throw Refusal{number, "pref", "a preference after the first frame"};
        if (recording.prefs.size() >= kMaxPrefs) throw Refusal{number, "pref", "more than 10000 preferences"};
        recording.prefs.push_back(ReadPref(line, number));
      } else if (line.contains("end")) {
        LineReader r(line, number);
        r.Only({"end"});
        const long long frames = r.Whole(line["end"], "end", 0, kMaxFrames);
        // The count shows up frame lines lost from or added to the middle, which the presence of
        // an end line alone would not.
        if (frames != (long long)recording.frames.size())
          r.Fail("end", "expected the number of frames, " + std::to_string(recording.frames.size()), line["end"]);
        ended = true;
      } else {
        if ((long long)recording.frames.size() >= kMaxFrames)
          throw Refusal{number, "", "more than " + std::to_string(kMaxFrames) + " frames"};
        recording.frames.push_back(ReadFrame(line, number, width, height));
      }
    }
    if (number == 0) throw Refusal{1, "recording", "the file is empty"};
    // Names the line after the last one read, where the end line should have stood.
    if (!ended) throw Refusal{number + 1, "end", "missing: the recording is cut short"};
  } catch (const Refusal& refusal) {
    // Produces messages such as `run.rec:7: "dt": missing`, without the quoted part when no field
    // is named.
    error = name + ":" + std::to_string(refusal.line) + ": " +
            (refusal.field.empty() ? "" : "\"" + refusal.field + "\": ") + refusal.problem;
    return std::nullopt;
  }
  return recording;
}

// Replaces what the file held before and writes the lines that precede the frames. A write that
// fails later is not reported here but by Close.
bool Recorder::Open(const std::filesystem::path& file, const RecordingHeader& header,
                    const std::vector<Engine::PrefEntry>& prefs, std::string& error) {
  out_.open(file, std::ios::binary | std::ios::trunc);
  if (!out_) {
    error = file.generic_string() + ": cannot write the recording";
    return false;
  }
  const json head = {{"recording", kRecordingFormat},
                     {"program", header.program},
                     {"content", header.content},
                     {"seed", header.seed},
                     {"development", header.development},
                     {"clock", header.clock},
                     {"ads", header.adsInWindow ? "window" : "at-once"},
                     {"screen", {header.width, header.height}}};
  out_ << head.dump() << '\n';
  for (const Engine::PrefEntry& e : prefs)
    out_ << json{{"pref", e.key}, {"type", Engine::PrefTypeName(e.type)}, {"value", e.value}}.dump() << '\n';
  // The header's size is the first one EndFrame compares with, just as the reader starts from it.
  width_ = header.width;
  height_ = header.height;
  return true;
}

// Writes the events gathered since the last call as those of this frame, so it must be called once
// per frame, after the frame's input was fed. The line is put together by hand so that floats go
// through Number; json would hold them as doubles and write 0.1f with many more digits. `dt` must
// be positive and finite, or the reader refuses the line.
void Recorder::EndFrame(float dt, int width, int height) {
  out_ << "{\"dt\":" << Number(dt);
  // The size is written only when it changes, which keeps most lines of a steady run short; the
  // reader fills in the rest.
  if (width != width_ || height != height_) {
    out_ << ",\"screen\":[" << width << ',' << height << ']';
    width_ = width;
    height_ = height;
  }
  if (!events_.empty()) {
    out_ << ",\"events\":[";
    for (size_t i = 0; i < events_.size(); ++i) out_ << (i ? "," : "") << EventText(events_[i]);
    out_ << ']';
  }
  out_ << "}\n";
  events_.clear();
  ++frames_;
}

// Needed for a usable file, as the reader refuses a recording without its end line. A stream keeps
// its error state, so the result also tells of frame lines that failed earlier.
bool Recorder::Close() {
  out_ << "{\"end\":" << frames_ << "}\n";
  out_.flush();
  return out_.good();
}

Core::LocalDateTime RecordableNow() {
  Core::LocalDateTime now = Core::DateFormat::MachineNow();
  // Cuts the time down to the second it lies in: 12:00:07.9 becomes 12:00:07. Rounding could give
  // a time still to come.
  now.utc = std::chrono::floor<std::chrono::seconds>(now.utc);
  return now;
}

// Takes the preferences and the screen size as they are at this moment, so both must be set up
// before it is called and the first frame must come after. `clock` should be the time the run
// itself starts from, since the header passes it on to the replay.
bool StartRecording(Recorder& recorder, const std::filesystem::path& file, const std::filesystem::path& content,
                    uint64_t seed, const Core::LocalDateTime& clock, bool adsInWindow, std::string& error) {
  std::string date = Core::DateFormat::Write(clock);
  RecordingHeader header{ProgramVersion(),
                         ContentDigest(content),
                         seed,
                         Engine::Build::isDevelopment,
                         date.substr(1, date.size() - 2),  // the stored form is a JSON string token
                         adsInWindow,
                         Engine::Screen::width,
                         Engine::Screen::height};
  if (!recorder.Open(file, header, Engine::Prefs::Store().All(), error)) return false;
  // Attached only once the file is open, so a failed start leaves the input without a listener.
  // The listener refers to `recorder`, which must live for as long as input can be fed to it. Only
  // input arrives this way; clock jumps and closed ads have to be added separately.
  Engine::Input::SetFeedListener([&recorder](const Engine::InputEvent& e) {
    recorder.Add({RecordedEvent::Kind::Input, e, 0});
  });
  return true;
}

}  // namespace Headless
