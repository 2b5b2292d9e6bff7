#pragma once
// What `check-content`, `run` and `play` ask of a content folder before the
// game starts on it.
#include <filesystem>
#include <string>
#include <vector>

namespace App {

// Every problem that keeps the game from running on `dir`, each one content
// error line ("FILE: JSON-PATH: expected ..."): every file as it loads, with
// the design checks of the scenes' components (the settings start-up needs,
// the level catalogue's lists), and the files the host opens by name. Empty
// when the game can run. Leaves the content cache empty.
std::vector<std::string> CheckContent(const std::filesystem::path& dir);

}  // namespace App
