#pragma once
// What `check-content`, `run` and `play` ask of a content folder before the
// game starts on it.
#include <filesystem>
#include <string>
#include <vector>

namespace App {

// What the check leaves in the content cache. `run` and `play` keep what it
// loaded, so that the game starts on it instead of reading and decoding
// every file a second time (App::Setup::contentChecked); check-content
// drops it.
enum class AfterCheck { DropLoaded, KeepLoaded };

// Every problem that keeps the game from running on `dir`, each one content
// error line ("FILE: JSON-PATH: expected ..."): every file as it loads, with
// the design checks of the scenes' components (the settings start-up needs,
// the level catalogue's lists and every level template), and the files the
// host opens by name. Empty when the game can run. Leaves `dir` as the
// content folder; the cache is emptied on problems whatever `after` says.
std::vector<std::string> CheckContent(const std::filesystem::path& dir, AfterCheck after);

}  // namespace App
