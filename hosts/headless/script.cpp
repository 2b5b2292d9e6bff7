/*
 * Turns script text into a list of commands. ParseScript takes the text a line at a time: it cuts
 * comments, splits the rest with Words, looks the command up and checks its arguments through the
 * number, duration and condition parsers, which refuse a word unless all of it fits. A bad line
 * adds one entry to errors and is left out of the result while parsing goes on, so a list that
 * came with errors lacks steps. Ranges are checked here, before values are narrowed to float or
 * int.
 */
#include "hosts/headless/script.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <sstream>

namespace Headless {

namespace {

// Splits at white space except inside quotes: "Big Door" is read as two pieces, joined again with
// one space and stripped of its quotes. A run of spaces inside quotes therefore shrinks to one.
std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  std::string w;
  while (in >> w) {
    if (w.front() == '"') {  // a quoted word may hold spaces: names of objects do
      std::string rest;
      // The size test keeps a lone quote mark from passing as its own closing one. A quote that is
      // not closed takes in the rest of the line and keeps its opening mark.
      while (w.size() < 2 || w.back() != '"') {
        if (!(in >> rest)) break;
        w += " " + rest;
      }
      if (w.size() >= 2 && w.back() == '"') w = w.substr(1, w.size() - 2);
    }
    words.push_back(w);
  }
  return words;
}

// Every bound is a whole number.
std::string Range(double lo, double hi) {
  return std::to_string((long long)lo) + " to " + std::to_string((long long)hi);
}

// How many words after the kind each condition takes (-1: at least the minimum).
struct ConditionShape {
  // Both bounds are inclusive and count the words after the kind; the 99 of seen and count leaves
  // room for their field filters.
  int min;
  int max;
  const char* usage;
};
const std::map<std::string, ConditionShape>& Shapes() {
  static const std::map<std::string, ConditionShape> shapes{
      {"scene", {1, 1, "scene NAME"}},
      {"state", {1, 1, "state NAME"}},
      {"object", {1, 1, "object PATH"}},
      {"no-object", {1, 1, "no-object PATH"}},
      {"pref", {3, 3, "pref KEY OP VALUE"}},
      {"timescale", {2, 2, "timescale OP VALUE"}},
      {"frame", {2, 2, "frame OP N"}},
      {"seen", {1, 99, "seen EVENT [FIELD=VALUE ...]"}},
      {"count", {3, 99, "count EVENT OP N [FIELD=VALUE ...]"}},
  };
  return shapes;
}

// Reads the words from `from` up to but not including `to`. The number of arguments is checked
// before any is looked at, which is what makes the fixed positions below valid: "count coin >= 3"
// gives the arguments coin, >= and 3, with the operator at 1 and the number at 2, while "frame >=
// 3" has them at 0 and 1.
std::optional<Condition> ParseCondition(const std::vector<std::string>& words, size_t from, size_t to,
                                        std::string& error) {
  if (from >= to) {
    error = "a condition is missing";
    return std::nullopt;
  }
  Condition c;
  c.kind = words[from];
  c.args.assign(words.begin() + long(from) + 1, words.begin() + long(to));
  for (size_t i = from; i < to; ++i) c.text += (i > from ? " " : "") + words[i];
  auto shape = Shapes().find(c.kind);
  if (shape == Shapes().end()) {
    error = "unknown condition \"" + c.kind + "\"";
    return std::nullopt;
  }
  int n = int(c.args.size());
  if (n < shape->second.min || n > shape->second.max) {
    error = std::string("expected ") + shape->second.usage;
    return std::nullopt;
  }
  // Parsed only to refuse a bad operator early; the condition keeps the operator as a word in
  // args.
  CompareOp op;
  const bool compares = c.kind == "timescale" || c.kind == "frame" || c.kind == "count";
  if ((c.kind == "pref" && !ParseCompareOp(c.args[1], op)) ||
      (compares && !ParseCompareOp(c.args[c.kind == "count" ? 1 : 0], op))) {
    error = "expected a comparison: == != < <= > >=";
    return std::nullopt;
  }
  // The value of a pref stays text, so no number is demanded of it.
  if (!compares) return c;
  const std::string& word = c.args[c.kind == "count" ? 2 : 1];
  constexpr int kIntMin = std::numeric_limits<int>::min(), kIntMax = std::numeric_limits<int>::max();
  long long whole = 0;
  if (c.kind == "timescale") {
    constexpr double kFloatMax = std::numeric_limits<float>::max();
    // Held to the range of a float, so that c.number can be narrowed to one without overflowing.
    if (!ParseFinite(word, -kFloatMax, kFloatMax, c.number)) {
      error = "expected a finite number in " + std::string(shape->second.usage) + ", found \"" + word + "\"";
      return std::nullopt;
    }
  } else if (ParseWhole(word, kIntMin, kIntMax, whole)) {
    c.number = double(whole);
  } else {
    error = "expected a whole number from " + Range(kIntMin, kIntMax) + " in " + shape->second.usage + ", found \"" +
            word + "\"";
    return std::nullopt;
  }
  return c;
}

}  // namespace

// from_chars stops at the first character that does not belong, so the end test is what refuses
// "3junk"; an empty word fails as well. `out` may have been written even when the result is false
// (12 against 0 to 10), so use it only after true.
bool ParseWhole(const std::string& word, long long lo, long long hi, long long& out) {
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
  return ec == std::errc() && end == word.data() + word.size() && out >= lo && out <= hi;
}

// from_chars accepts "inf" and "nan" as numbers, hence the isfinite test.
bool ParseFinite(const std::string& word, double lo, double hi, double& out) {
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
  return ec == std::errc() && end == word.data() + word.size() && std::isfinite(out) && out >= lo && out <= hi;
}

bool ParseCompareOp(const std::string& word, CompareOp& op) {
  static const std::map<std::string, CompareOp> ops{{"==", CompareOp::Eq}, {"!=", CompareOp::Ne},
                                                    {"<", CompareOp::Lt},  {"<=", CompareOp::Le},
                                                    {">", CompareOp::Gt},  {">=", CompareOp::Ge}};
  auto it = ops.find(word);
  if (it == ops.end()) return false;
  op = it->second;
  return true;
}

// The last character is the unit and all before it must be the count: "90m" is 90 times 60, so
// 5400 seconds. A unit alone is refused, and so is a negative count; "0s" passes.
std::optional<long long> ParseDuration(const std::string& word) {
  static const std::map<char, long long> units{{'s', 1}, {'m', 60}, {'h', 60 * 60}, {'d', 24 * 60 * 60}};
  if (word.size() < 2) return std::nullopt;
  auto unit = units.find(word.back());
  if (unit == units.end()) return std::nullopt;
  long long count = 0;
  const char* end = word.data() + word.size() - 1;
  auto [p, ec] = std::from_chars(word.data(), end, count);
  // At most a hundred years: beyond that the clock's ticks would overflow.
  constexpr long long kMaxSeconds = 100LL * 366 * 24 * 60 * 60;
  // The limit is divided by the unit instead of multiplying the count first, so the product below
  // cannot overflow. For days it comes to 36600: "36600d" passes and "36601d" does not.
  if (ec != std::errc() || p != end || count < 0 || count > kMaxSeconds / unit->second) return std::nullopt;
  return count * unit->second;
}

std::vector<Command> ParseScript(const std::string& text, std::vector<ParseError>& errors) {
  static const std::map<std::string, CommandKind> kinds{
      {"wait", CommandKind::Wait},        {"touch-down", CommandKind::TouchDown}, {"touch-move", CommandKind::TouchMove},
      {"touch-up", CommandKind::TouchUp}, {"tap", CommandKind::Tap},              {"drag", CommandKind::Drag},
      {"click", CommandKind::Click},      {"key", CommandKind::Key},              {"aim-at", CommandKind::AimAt},
      {"wait-until", CommandKind::WaitUntil}, {"expect", CommandKind::Expect},
      {"advance-clock", CommandKind::AdvanceClock}};
  std::vector<Command> commands;
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    // Blank and comment lines count too, so that messages give the line number of the script as
    // written.
    ++lineNo;
    // This cut comes before the split into words, so a # ends the line inside quotes as well.
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::vector<std::string> w = Words(line);
    if (w.empty()) continue;
    auto fail = [&](std::string message) { errors.push_back({lineNo, std::move(message)}); };
    auto kind = kinds.find(w[0]);
    if (kind == kinds.end()) {
      fail("unknown command \"" + w[0] + "\"");
      continue;
    }
    Command c;
    c.kind = kind->second;
    c.line = lineNo;
    // Screen positions, then (for drag) a frame count.
    auto numbers = [&](size_t min, size_t max, const char* usage) {
      if (w.size() - 1 < min || w.size() - 1 > max) {
        fail(std::string("expected ") + usage);
        return false;
      }
      for (size_t i = 1; i < w.size(); ++i) {
        // Word 5 exists only for drag, as the other callers allow two numbers: in "drag 10 20 300
        // 20 30" it is the 30, the frames.
        const bool frames = i == 5;
        double v = 0;
        long long n = 0;
        if (frames ? !ParseWhole(w[i], 0, kMaxScriptFrames, n)
                   : !ParseFinite(w[i], -kMaxScriptCoordinate, kMaxScriptCoordinate, v)) {
          fail(std::string(frames ? "expected a whole number of frames from " + Range(0, kMaxScriptFrames)
                                  : "expected a number from " + Range(-kMaxScriptCoordinate, kMaxScriptCoordinate)) +
               " in " + usage + ", found \"" + w[i] + "\"");
          return false;
        }
        // The largest frame count, 10,000,000, is below 2 to the 24th, so a float holds each whole
        // count exactly.
        c.numbers.push_back(frames ? float(n) : float(v));
      }
      return true;
    };
    // A frame count of aim-at or wait-until ... within.
    auto frameCount = [&](const std::string& word, const char* usage) {
      long long n = 0;
      if (ParseWhole(word, 1, kMaxScriptFrames, n)) return int(n);
      fail(std::string("expected ") + usage + " with FRAMES a whole number from " + Range(1, kMaxScriptFrames) +
           ", found \"" + word + "\"");
      // Zero lies outside the accepted range, so callers can take it as a failure that has already
      // been reported.
      return 0;
    };
    bool ok = true;
    switch (c.kind) {
      case CommandKind::Wait: {
        // With the wrong number of words arg stays empty, which both parsers refuse, so that case
        // ends in the usage message. "wait 2s" loses its s and is read as 2 seconds; "wait 1.5" is
        // refused, since frames are whole.
        std::string arg = w.size() == 2 ? w[1] : "";
        c.seconds = !arg.empty() && arg.back() == 's';
        if (c.seconds) arg.pop_back();
        double seconds = 0;
        long long frames = 0;
        ok = c.seconds ? ParseFinite(arg, 0, kMaxScriptSeconds, seconds) : ParseWhole(arg, 0, kMaxScriptFrames, frames);
        if (ok)
          c.numbers.push_back(c.seconds ? float(seconds) : float(frames));
        else if (w.size() != 2)
          fail("expected wait FRAMES or wait SECONDSs");
        else
          fail("expected wait FRAMES (a whole number from " + Range(0, kMaxScriptFrames) + ") or wait SECONDSs (" +
               Range(0, kMaxScriptSeconds) + "), found \"" + w[1] + "\"");
        break;
      }
      case CommandKind::TouchDown:
      case CommandKind::TouchMove:
      case CommandKind::TouchUp:
      case CommandKind::Tap: ok = numbers(2, 2, "X Y"); break;
      case CommandKind::Drag:
        ok = numbers(4, 5, "drag X1 Y1 X2 Y2 [FRAMES]");
        // Filling in the default means a parsed drag has five numbers in every case.
        if (ok && c.numbers.size() == 4) c.numbers.push_back(10);
        break;
      case CommandKind::Click:
      case CommandKind::Key:
        // A path or name with spaces has to be quoted, or it counts as several words and fails
        // here.
        ok = w.size() == 2;
        if (ok)
          c.target = w[1];
        else
          fail(c.kind == CommandKind::Click ? "expected click PATH" : "expected key NAME");
        break;
      case CommandKind::AimAt: {
        if (w.size() != 2 && w.size() != 3) {
          fail("expected aim-at NAME [FRAMES]");
          ok = false;
          break;
        }
        int frames = w.size() == 3 ? frameCount(w[2], "aim-at NAME [FRAMES]") : 10;
        ok = frames > 0;
        if (ok) {
          c.target = w[1];
          c.numbers.push_back(float(frames));
        }
        break;
      }
      case CommandKind::AdvanceClock: {
        std::optional<long long> seconds = w.size() == 2 ? ParseDuration(w[1]) : std::nullopt;
        ok = seconds.has_value();
        if (ok)
          c.clockSeconds = *seconds;
        else
          fail("expected advance-clock DURATION (a whole number and s, m, h or d: 90m, 26h, 3d)");
        break;
      }
      case CommandKind::WaitUntil:
      case CommandKind::Expect: {
        size_t end = w.size();
        int within = 600;
        // The size test comes first because the index would wrap round for a line of one word. In
        // "wait-until scene Shop within 300" the condition ends before word 3; "wait-until within
        // 5" leaves no words for it and is reported as a missing condition. An expect has no such
        // ending, so there "within" counts as an argument.
        if (c.kind == CommandKind::WaitUntil && w.size() >= 3 && w[w.size() - 2] == "within") {
          within = frameCount(w.back(), "within FRAMES");
          if (within == 0) {
            ok = false;
            break;
          }
          end -= 2;
        }
        std::string error;
        auto cond = ParseCondition(w, 1, end, error);
        ok = cond.has_value();
        if (ok) {
          c.condition = *cond;
          c.within = within;
        } else {
          fail(error);
        }
        break;
      }
    }
    if (ok) commands.push_back(std::move(c));
  }
  return commands;
}

}  // namespace Headless
