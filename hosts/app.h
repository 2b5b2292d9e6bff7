#pragma once
// What every host does before the first frame: register the types content may
// name, open the content folder and the preference store, seed the random
// generator and install the engine services into the frame loop.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace App {

struct Setup {
  std::filesystem::path content = "content";
  std::filesystem::path dataDir;  // empty: the user's data folder
  uint64_t seed = 1;
  // `run` and `play`: Start checks what the first frames need (CheckStart)
  // once the preference store is open, since the first level is the stored
  // level index's, and the game starts on what the check loaded.
  bool checkContent = false;
};

// Registers every reflected type of every module. Safe to call again.
void RegisterTypes();

// Puts the engine services (tweens, physics, interface events) into the
// frame loop, once per process.
void InstallServices();

// Returns the problems that stop the game from starting (each one line),
// those of CheckStart first when asked for.
std::vector<std::string> Start(const Setup& setup);

// Once the first scene is built: the problems that stop its start-up (the
// settings assets that start-up reads, when the scene holds the start-up
// component), each one content error line.
std::vector<std::string> StartUpProblems();

// Builds the first scene of the build list and makes it the active one (it
// wakes before the first frame), traced as "scene". False, with what stops
// it printed on stderr, when it cannot be built or its start-up cannot run.
bool StartFirstScene();

// Ends the started game as the end of the process would: the world, tweens,
// input, interface events, the start-up flag, the settings, the content
// cache and a started game clock go, so that tests and benchmarks can Start again in one process.
void Stop();

// The content folder when none is given: ./content, else the one installed
// beside the program's source tree.
std::filesystem::path DefaultContent();

}  // namespace App
