// The cost of a frame of play, headless: a station with N patrolling enemies
// whose view cones draw every frame and scan every physics step, the
// character standing at the station, the interface and the tweens running.
// Reported per frame, with the heap allocations per frame.
//
// The level is an arena written for the benchmark (the debug level of the
// level manager): one station of N enemies with their AI on, so that their
// cones, animators, agents and ragdoll bodies all run, and a finish station.
#include "bench/alloc_counter.h"
#include "game/flow/game_manager.h"
#include "game/levels/level.h"
#include "game/levels/level_manager.h"
#include "game/levels/level_preset.h"
#include "hosts/app.h"
#include "platform/engine/content.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/input/input.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr float kFrame = 1.0f / 60;

json ReadJson(const fs::path& file) {
  std::ifstream in(file);
  return json::parse(in);
}

void WriteJson(const fs::path& file, const json& value) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << value.dump(1);
}

// An enemy of the arena: the shipped enemy, in rows of ten facing the
// character. Rows stand farther apart than a cone reaches, so that no enemy
// sees another and the cost measured is that of each enemy, not of pairs.
json ArenaEnemy(int index) {
  const int columns = 10;
  const float x = float(index % columns) * 3.0f - 13.5f;
  const float z = 8.0f + float(index / columns) * 15.0f;
  return {{"id", "enemy" + std::to_string(index)},
          {"name", "Enemy " + std::to_string(index)},
          {"prefab", "prefabs/enemies/Enemy"},
          {"position", {x, 0, z}},
          {"rotation", {0, 180, 0}}};
}

json Box(const std::string& name, json position, json size, const std::string& layer) {
  return {{"name", name},
          {"layer", layer},
          {"position", position},
          {"components", {{{"type", "BoxCollider"}, {"fields", {{"Size", size}}}}}}};
}

json Station(const std::string& id, float z, json enemies, json refs) {
  json children = {{{"name", "LookPoint"}, {"position", {0, 1.5, 8}}},
                   {{"name", "UpperPlatform"}, {"position", {0, 0, 0}}},
                   Box("Ground", {0, -0.25, 75}, {40, 0.5, 160}, "Ground")};
  for (auto& e : enemies) children.push_back(e);
  return {{"id", id},
          {"name", id},
          {"position", {0, 0, z}},
          {"components",
           {{{"type", "LevelPreset"},
             {"fields",
              {{"_lookPoint", "#" + id + "/LookPoint"},
               {"_ground", "#" + id + "/Ground"},
               {"_upperPlatform", "#" + id + "/UpperPlatform"},
               {"_enemies", refs}}}}}},
          {"children", children}};
}

// Writes the arena level with `enemies` enemies at its first station and
// makes it the level manager's debug level.
void WriteArena(const fs::path& content, int enemies) {
  json list = json::array(), refs = json::array();
  for (int i = 0; i < enemies; ++i) {
    list.push_back(ArenaEnemy(i));
    refs.push_back("#enemy" + std::to_string(i));
  }
  json level = {{"root",
                 {{"name", "Arena"},
                  {"components",
                   {{{"type", "Level"},
                     {"fields",
                      {{"_guid", "bench-arena"},
                       {"_startLevelPoint", "#start"},
                       {"_levelPresets", {"#st0", "#st1"}},
                       {"_navMeshSurface", "#nav"}}}},
                    {{"type", "NavMeshSurface"}, {"id", "nav"}, {"fields", {{"collectObjects", "Children"}}}}}},
                  {"children",
                   {{{"id", "start"}, {"name", "StartPoint"}, {"position", {0, 0, -2}}},
                    Station("st0", 0, list, refs), Station("st1", 200, json::array(), json::array())}}}}};
  WriteJson(content / "prefabs/levels/Arena.json", level);
  json scene = ReadJson(content / "scenes/Game.json");
  for (auto& object : scene["objects"])
    for (auto& component : object["components"])
      if (component["type"] == "LevelManager") {
        component["fields"]["_isUseDebugLevel"] = true;
        component["fields"]["_debugLevel"] = "prefabs/levels/Arena";
      }
  WriteJson(content / "scenes/Game.json", scene);
}

void Frames(int count) {
  for (int i = 0; i < count; ++i) {
    Engine::Input::BeginFrame();
    Engine::World::Get().RunFrame(kFrame);
  }
}

bool RunUntilState(Tarnwick::GameState state, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    auto* game = Tarnwick::GameManager::Instance();
    if (game && game->GameState() == state) return true;
    Frames(1);
  }
  return false;
}

void BM_LevelFrame(benchmark::State& state) {
  const int enemies = int(state.range(0));
  fs::path root = fs::temp_directory_path() / ("tw-frame-bench-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root);
  fs::copy(TW_CONTENT, root / "content", fs::copy_options::recursive);
  WriteArena(root / "content", enemies);

  Engine::Log::SetStderr(getenv("TW_BENCH_LOG") != nullptr);
  App::RegisterTypes();
  auto problems = App::Start({root / "content", root / "data", 1});
  Engine::ContentErrors errors;
  int scene = problems.empty() ? Engine::Content::BuildScene(Engine::Scenes::BuildList(errors).front(), errors) : -1;
  if (scene < 0) {
    state.SkipWithError("the game did not start");
    return;
  }
  Engine::World::Get().ActivateScene(scene);
  if (!RunUntilState(Tarnwick::GameState::TapToPlay, 600)) {
    state.SkipWithError("no start page");
    App::Stop();
    return;
  }
  Engine::Input::PointerDown({270, 480});
  Frames(1);
  Engine::Input::PointerUp({270, 480});
  if (!RunUntilState(Tarnwick::GameState::Gameplay, 600)) {
    state.SkipWithError("the level did not start");
    return;
  }
  Frames(120);  // let the patrols, pools and buffers settle

  long long allocationsBefore = Bench::allocations.load();
  long long frames = 0;
  for (auto _ : state) {
    Frames(1);
    ++frames;
  }
  state.counters["allocs/frame"] = double(Bench::allocations.load() - allocationsBefore) / double(frames);
  state.counters["enemies"] = enemies;
  App::Stop();
  if (!getenv("TW_BENCH_LOG")) fs::remove_all(root);
}
BENCHMARK(BM_LevelFrame)->Arg(10)->Arg(30)->Arg(100)->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace

BENCHMARK_MAIN();
