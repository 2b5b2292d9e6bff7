#include "hosts/headless/script.h"

#include <charconv>
#include <map>
#include <sstream>

namespace Headless {

namespace {

std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  std::string w;
  while (in >> w) {
    if (w.front() == '"') {  // a quoted word may hold spaces: names of objects do
      std::string rest;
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

bool Number(const std::string& s, float& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

// How many words after the kind each condition takes (-1: at least the minimum).
struct ConditionShape {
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
  CompareOp op;
  if ((c.kind == "pref" && !ParseCompareOp(c.args[1], op)) ||
      ((c.kind == "timescale" || c.kind == "frame" || c.kind == "count") &&
       !ParseCompareOp(c.args[c.kind == "count" ? 1 : 0], op))) {
    error = "expected a comparison: == != < <= > >=";
    return std::nullopt;
  }
  return c;
}

}  // namespace

bool ParseCompareOp(const std::string& word, CompareOp& op) {
  static const std::map<std::string, CompareOp> ops{{"==", CompareOp::Eq}, {"!=", CompareOp::Ne},
                                                    {"<", CompareOp::Lt},  {"<=", CompareOp::Le},
                                                    {">", CompareOp::Gt},  {">=", CompareOp::Ge}};
  auto it = ops.find(word);
  if (it == ops.end()) return false;
  op = it->second;
  return true;
}

std::vector<Command> ParseScript(const std::string& text, std::vector<ParseError>& errors) {
  static const std::map<std::string, CommandKind> kinds{
      {"wait", CommandKind::Wait},        {"touch-down", CommandKind::TouchDown}, {"touch-move", CommandKind::TouchMove},
      {"touch-up", CommandKind::TouchUp}, {"tap", CommandKind::Tap},              {"drag", CommandKind::Drag},
      {"click", CommandKind::Click},      {"key", CommandKind::Key},              {"aim-at", CommandKind::AimAt},
      {"wait-until", CommandKind::WaitUntil}, {"expect", CommandKind::Expect}};
  std::vector<Command> commands;
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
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
    auto numbers = [&](size_t min, size_t max, const char* usage) {
      if (w.size() - 1 < min || w.size() - 1 > max) {
        fail(std::string("expected ") + usage);
        return false;
      }
      for (size_t i = 1; i < w.size(); ++i) {
        float v;
        if (!Number(w[i], v)) {
          fail(std::string("expected a number in ") + usage + ", found \"" + w[i] + "\"");
          return false;
        }
        c.numbers.push_back(v);
      }
      return true;
    };
    bool ok = true;
    switch (c.kind) {
      case CommandKind::Wait: {
        std::string arg = w.size() == 2 ? w[1] : "";
        c.seconds = !arg.empty() && arg.back() == 's';
        if (c.seconds) arg.pop_back();
        float v;
        ok = w.size() == 2 && Number(arg, v) && v >= 0;
        if (ok)
          c.numbers.push_back(v);
        else
          fail("expected wait FRAMES or wait SECONDSs");
        break;
      }
      case CommandKind::TouchDown:
      case CommandKind::TouchMove:
      case CommandKind::TouchUp:
      case CommandKind::Tap: ok = numbers(2, 2, "X Y"); break;
      case CommandKind::Drag:
        ok = numbers(4, 5, "drag X1 Y1 X2 Y2 [FRAMES]");
        if (ok && c.numbers.size() == 4) c.numbers.push_back(10);
        break;
      case CommandKind::Click:
      case CommandKind::Key:
        ok = w.size() == 2;
        if (ok)
          c.target = w[1];
        else
          fail(c.kind == CommandKind::Click ? "expected click PATH" : "expected key NAME");
        break;
      case CommandKind::AimAt: {
        float frames = 10;
        ok = (w.size() == 2 || (w.size() == 3 && Number(w[2], frames) && frames >= 1));
        if (ok) {
          c.target = w[1];
          c.numbers.push_back(frames);
        } else {
          fail("expected aim-at NAME [FRAMES]");
        }
        break;
      }
      case CommandKind::WaitUntil:
      case CommandKind::Expect: {
        size_t end = w.size();
        float within = 600;
        if (c.kind == CommandKind::WaitUntil && w.size() >= 3 && w[w.size() - 2] == "within") {
          if (!Number(w.back(), within) || within < 1) {
            fail("expected within FRAMES");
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
          c.within = int(within);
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
