#pragma once
// A script running against the game: before each frame it steps its
// commands, and it reads the trace for the conditions of `wait-until` and
// `expect`. The headless runner and the window both run scripts this way.
#include "hosts/headless/script.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace Headless {

class ScriptRun {
 public:
  explicit ScriptRun(std::vector<Command> commands);
  ~ScriptRun();

  // Every trace line of the run, in order.
  void Record(const nlohmann::json& traceLine);
  // Runs commands until one needs frames to pass. False when one failed.
  bool BeforeFrame();
  bool done() const;
  // "script line N: why" after a failed BeforeFrame.
  const std::string& failure() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace Headless
