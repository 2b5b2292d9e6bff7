#pragma once
// The headless runner's script: one command a line, driving the pointer and
// keys, waiting, and checking what happened. The commands and conditions are
// the project's outside interface for tests; README.md documents them.
#include <optional>
#include <string>
#include <vector>

namespace Headless {

enum class CommandKind {
  Wait,        // frames or seconds of real time
  TouchDown,
  TouchMove,
  TouchUp,
  Tap,
  Drag,
  Click,       // a button by object path
  Key,
  AimAt,       // drag onto a named object's screen position and keep holding
  WaitUntil,
  Expect,
  AdvanceClock,  // the game clock jumps on
};

enum class CompareOp { Eq, Ne, Lt, Le, Gt, Ge };

struct Condition {
  std::string kind;               // scene, state, object, no-object, pref, timescale, frame, seen, count
  std::vector<std::string> args;  // the words after the kind
  std::string text;               // the condition as written, for messages
  double number = 0;              // the N or V of frame, count and timescale, checked when parsed
};

struct Command {
  CommandKind kind = CommandKind::Wait;
  int line = 0;
  std::vector<float> numbers;  // coordinates, frame counts
  bool seconds = false;        // wait given in seconds
  std::string target;          // object path or name, key name
  Condition condition;
  int within = 600;            // frames a wait-until may take
  long long clockSeconds = 0;  // how far advance-clock moves the clock
};

struct ParseError {
  int line;
  std::string message;
};

// Parses a whole script; every bad line is reported.
std::vector<Command> ParseScript(const std::string& text, std::vector<ParseError>& errors);

// Bounds of a script's numbers: frame counts and waits stay within about two
// days of play and positions within a wide margin of any screen, so no
// command runs for ever or overflows what it is converted to.
constexpr long long kMaxScriptFrames = 10'000'000;
constexpr double kMaxScriptSeconds = 100'000;
constexpr double kMaxScriptCoordinate = 1'000'000;

// The whole word is a number from lo to hi: "3junk", "inf" and "nan" are not.
bool ParseWhole(const std::string& word, long long lo, long long hi, long long& out);
bool ParseFinite(const std::string& word, double lo, double hi, double& out);

bool ParseCompareOp(const std::string& word, CompareOp& op);
// "90m", "26h", "3d" (also "45s"): a whole number of the unit, in seconds;
// none for anything else.
std::optional<long long> ParseDuration(const std::string& word);
template <class T>
bool Compare(const T& a, CompareOp op, const T& b) {
  switch (op) {
    case CompareOp::Eq: return a == b;
    case CompareOp::Ne: return !(a == b);
    case CompareOp::Lt: return a < b;
    case CompareOp::Le: return a < b || a == b;
    case CompareOp::Gt: return b < a;
    case CompareOp::Ge: return b < a || a == b;
  }
  return false;
}

}  // namespace Headless
