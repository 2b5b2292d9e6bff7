#pragma once
// What `check-content`, `run` and `play` ask of a content folder before the
// game starts on it.
#include <filesystem>
#include <string>
#include <vector>

namespace App {

// check-content: every problem that keeps the game from running on `dir`,
// each one content error line ("FILE: JSON-PATH: expected ..."): every file
// as it loads, with the design checks of the scenes' components (the
// settings start-up needs, the level catalogue's lists and every level
// template), and the files the host opens by name. Empty when the game can
// run. Leaves `dir` as the content folder, with nothing loaded.
std::vector<std::string> CheckContent(const std::filesystem::path& dir);

// What `run` and `play` check before their first frame, on the content
// folder already set and the preference store open, in the same lines: the
// files the host opens by name, the scenes of the build list and the one
// start-up loads next, the settings assets of start-up and its services, and
// whatever those load, with the design checks of the scenes' components,
// which load only the level template of the stored level index. Any other
// file is checked when the game first loads it (a level template when its
// level is built), and by CheckContent. What the check loaded stays in the
// cache, so that the game starts on it; on problems the cache is emptied.
std::vector<std::string> CheckStart();

}  // namespace App
