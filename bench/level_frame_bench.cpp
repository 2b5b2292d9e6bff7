// The cost of a frame of play, headless: a station with N patrolling enemies
// whose view cones draw every frame and scan every physics step, the
// character standing at the station, the interface and the tweens running.
// Reported per frame, with the heap allocations per frame.
//
// The level is an arena written for the benchmark (the debug level of the
// level manager): one station of N enemies with their AI on, so that their
// cones, animators, agents and ragdoll bodies all run, and a finish station.
//
// A chase frame: the shipped night chase with four enemy cars following the
// player's car on their wheels, their riders seated, six background cars
// driving and the road recycling its sections; measured beside the station
// frame of ten enemies.
//
// Real play is the autoplay bot playing the start list from a fresh data
// folder, as `tarnwick run --headless --autoplay` does: kills, falling
// ragdolls, coins, stations and result pages. Its allocations are counted
// over the frames of play after each level's first second.
#include "bench/alloc_counter.h"
#include "game/flow/game_manager.h"
#include "game/levels/bonus_level.h"
#include "game/levels/level.h"
#include "game/levels/level_manager.h"
#include "game/levels/level_preset.h"
#include "game/vehicles/background_car.h"
#include "game/vehicles/level_with_car.h"
#include "hosts/app.h"
#include "hosts/headless/autoplay.h"
#include "platform/engine/content.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/input/input.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>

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

json Station(const std::string& id, float z, json enemies, json refs, json cameras = json::array()) {
  json children = {{{"name", "LookPoint"}, {"position", {0, 1.5, 8}}},
                   {{"name", "UpperPlatform"}, {"position", {0, 0, 0}}},
                   Box("Ground", {0, -0.25, 75}, {40, 0.5, 160}, "Ground")};
  for (auto& e : enemies) children.push_back(e);
  json cameraRefs = json::array();
  for (auto& camera : cameras) {
    cameraRefs.push_back("#" + camera["id"].get<std::string>());
    children.push_back(camera);
  }
  return {{"id", id},
          {"name", id},
          {"position", {0, 0, z}},
          {"components",
           {{{"type", "LevelPreset"},
             {"fields",
              {{"_lookPoint", "#" + id + "/LookPoint"},
               {"_ground", "#" + id + "/Ground"},
               {"_upperPlatform", "#" + id + "/UpperPlatform"},
               {"_enemies", refs},
               {"_surveillanceCameras", cameraRefs}}}}}},
          {"children", children}};
}

// The layers the shipped levels bake their walking surface from, so that
// the arena's enemies find the surface and patrol as theirs do.
json ShippedNavigationLayers(const fs::path& content) {
  json level = ReadJson(content / "prefabs/levels/Station01.json");
  for (auto& component : level["root"]["components"])
    if (component["type"] == "NavMeshSurface") return component["fields"]["layerMask"];
  return nullptr;
}

// A surveillance camera of the arena, behind the enemies' first row and
// sweeping over it.
json ArenaCamera(int index) {
  return {{"id", "camera" + std::to_string(index)},
          {"name", "Camera " + std::to_string(index)},
          {"prefab", "prefabs/enemies/SurveillanceCamera"},
          {"position", {float(index) * 8.0f - 4.0f, 0, 12}},
          {"rotation", {0, 180, 0}}};
}

// Makes `level` (a file of prefabs/levels) the level manager's debug level.
void UseDebugLevel(const fs::path& content, const std::string& level) {
  json scene = ReadJson(content / "scenes/Game.json");
  for (auto& object : scene["objects"])
    for (auto& component : object["components"])
      if (component["type"] == "LevelManager") {
        component["fields"]["_isUseDebugLevel"] = true;
        component["fields"]["_debugLevel"] = "prefabs/levels/" + level;
      }
  WriteJson(content / "scenes/Game.json", scene);
}

// Writes the arena level with `enemies` enemies and `cameras` cameras at its
// first station and makes it the level manager's debug level.
void WriteArena(const fs::path& content, int enemies, int cameras = 0) {
  json list = json::array(), refs = json::array(), cameraList = json::array();
  for (int i = 0; i < enemies; ++i) {
    list.push_back(ArenaEnemy(i));
    refs.push_back("#enemy" + std::to_string(i));
  }
  for (int i = 0; i < cameras; ++i) cameraList.push_back(ArenaCamera(i));
  json level = {{"root",
                 {{"name", "Arena"},
                  {"components",
                   {{{"type", "Level"},
                     {"fields",
                      {{"_guid", "bench-arena"},
                       {"_startLevelPoint", "#start"},
                       {"_levelPresets", {"#st0", "#st1"}},
                       {"_navMeshSurface", "#nav"}}}},
                    {{"type", "NavMeshSurface"},
                     {"id", "nav"},
                     {"fields", {{"collectObjects", "Children"}, {"layerMask", ShippedNavigationLayers(content)}}}}}},
                  {"children",
                   {{{"id", "start"}, {"name", "StartPoint"}, {"position", {0, 0, -2}}},
                    Station("st0", 0, list, refs, cameraList), Station("st1", 200, json::array(), json::array())}}}}};
  WriteJson(content / "prefabs/levels/Arena.json", level);
  UseDebugLevel(content, "Arena");
}

// Enough pooled runners for the waves of a benchmark's run, whichever
// template each wave picks.
constexpr int kBonusWaveRunners = 16;

// The shipped first bonus level made a long run: its start box puts
// `runners` runners on the course at once. Without waves the exits are far
// down a long yard and the same runners run for the whole benchmark. With
// them the exits stay where they are, so runners reach them and go back to
// their pools, and the shipped waves keep taking them out again.
void WriteBonusArena(const fs::path& content, int runners, bool waves) {
  json level = ReadJson(content / "prefabs/levels/Bonus01.json");
  json& fields = level["root"]["components"][0]["fields"];
  fields["_startEnemiesCount"] = runners;
  if (!waves) fields["_rangeCountSpawn"] = {0, 1};
  fields["_levelDuration"] = 600;
  for (json& child : level["root"]["children"]) {
    const std::string name = child.value("name", "");
    if (name == "Ground") {
      child["position"] = {0, -0.25, 100};
      child["components"][0]["fields"]["Size"] = {40, 0.5, 220};
    }
    if (name.rfind("Exit", 0) == 0 && !waves) child["position"][2] = 200;
    if (name == "Pools")
      for (json& pool : child["children"])
        pool["components"][0]["fields"]["_initElementsCount"] = runners + (waves ? kBonusWaveRunners : 0);
  }
  WriteJson(content / "prefabs/levels/BonusArena.json", level);
  UseDebugLevel(content, "BonusArena");
}

// Writes a copy of the night chase that sends no cars of its own but starts
// with `cars` enemy cars placed behind the player's car, each following it
// from where it stands, and two spawners that keep six background cars
// driving; makes it the debug level.
void WriteChaseArena(const fs::path& content, int cars) {
  json car = ReadJson(content / "prefabs/vehicles/EnemyJeep.json");
  car["root"]["components"].push_back({{"type", "CarInitializerForVideo"}});
  WriteJson(content / "prefabs/vehicles/BenchFollower.json", car);
  json level = ReadJson(content / "prefabs/levels/Chase02.json");
  level["root"]["components"][0]["fields"]["_isSpawnNewCar"] = false;
  json& children = level["root"]["children"];
  for (auto& child : children)
    if (child.value("name", "") == "DynamicEnvironment") child.erase("children");  // the arena's own traffic below
  for (int i = 0; i < cars; ++i)
    children.push_back({{"prefab", "prefabs/vehicles/BenchFollower"},
                        {"name", "Follower " + std::to_string(i)},
                        {"position", {i % 2 ? 1.75 : -1.75, 0, 8 + 7 * (i / 2)}},
                        {"rotation", {0, 180, 0}}});
  for (int side : {-1, 1})
    children.push_back({{"name", "Traffic " + std::to_string(side)},
                        {"position", {side * 24, 0, side > 0 ? -10 : 60}},
                        {"rotation", {0, side > 0 ? 0 : 180, 0}},
                        {"components",
                         {{{"type", "BackgroundCarSpawner"},
                           {"fields",
                            {{"_isSpawnOnlyInGameplay", false},
                             {"_durationMovement", 3},
                             {"_lenghtMovement", 60},
                             {"_delayBetweenSpawn", {1.01, 1.01}}}}}}}});
  WriteJson(content / "prefabs/levels/ChaseArena.json", level);
  UseDebugLevel(content, "ChaseArena");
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

// Starts the game on the content and activates the play scene, as the
// program does; false (the benchmark skipped) when it cannot.
bool StartGame(const fs::path& content, const fs::path& data, benchmark::State& state) {
  Engine::Log::SetStderr(getenv("TW_BENCH_LOG") != nullptr);
  App::RegisterTypes();
  auto problems = App::Start({content, data, 1});
  Engine::ContentErrors errors;
  int scene = problems.empty() ? Engine::Content::BuildScene(Engine::Scenes::BuildList(errors).front(), errors) : -1;
  if (scene < 0) {
    state.SkipWithError("the game did not start");
    return false;
  }
  Engine::World::Get().ActivateScene(scene);
  return true;
}

// Frames after the start tap before a benchmark measures: the patrols,
// pools and buffers settle. With bonus waves, long enough for runners to
// reach their exits and come back out of the pools.
constexpr int kSettleFrames = 120;
constexpr int kBonusWavesSettleFrames = 1200;

// Plays frames of the content's debug level, as written by `write`, after
// the tap that starts it; reports the frame time and allocations per frame,
// and what `report` adds before the game stops.
template <class Write>
void PlayDebugLevel(benchmark::State& state, const Write& write,
                    const std::function<void(benchmark::State&)>& report = {}, int settleFrames = kSettleFrames) {
  fs::path root = fs::temp_directory_path() / ("tw-frame-bench-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root);
  fs::copy(TW_CONTENT, root / "content", fs::copy_options::recursive);
  write(root / "content");

  if (!StartGame(root / "content", root / "data", state)) return;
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
  Frames(settleFrames);

  long long allocationsBefore = Bench::allocations.load();
  long long frames = 0;
  for (auto _ : state) {
    Frames(1);
    ++frames;
  }
  state.counters["allocs/frame"] = double(Bench::allocations.load() - allocationsBefore) / double(frames);
  if (report) report(state);
  App::Stop();
  if (!getenv("TW_BENCH_LOG")) fs::remove_all(root);
}

void BM_LevelFrame(benchmark::State& state) {
  const int enemies = int(state.range(0));
  PlayDebugLevel(state, [enemies](const fs::path& content) { WriteArena(content, enemies); });
  state.counters["enemies"] = enemies;
}
BENCHMARK(BM_LevelFrame)->Arg(10)->Arg(30)->Arg(100)->Unit(benchmark::kMicrosecond)->Iterations(600);

// A station of four enemies watched by two sweeping cameras.
void BM_CameraStationFrame(benchmark::State& state) {
  PlayDebugLevel(state, [](const fs::path& content) { WriteArena(content, 4, 2); });
}
BENCHMARK(BM_CameraStationFrame)->Unit(benchmark::kMicrosecond)->Iterations(600);

// A bonus level with twenty runners on the course, their cones hidden; with
// the second argument 1 the waves spawn from the pools while it is measured,
// after a settling time in which runners have reached their exits and the
// pools hand out copies that ran before, as they do through a level.
void BM_BonusLevelFrame(benchmark::State& state) {
  const int runners = int(state.range(0));
  const bool waves = state.range(1) != 0;
  PlayDebugLevel(
      state, [runners, waves](const fs::path& content) { WriteBonusArena(content, runners, waves); },
      [](benchmark::State& s) {
        auto* bonus = Tarnwick::GameManager::Instance()->LevelManager()->CurrentLevel().GetLevel<Tarnwick::BonusLevel>();
        s.counters["running"] = bonus ? double(bonus->EnemiesOnLevel().size()) : 0;
      },
      waves ? kBonusWavesSettleFrames : kSettleFrames);
}
BENCHMARK(BM_BonusLevelFrame)->Args({20, 0})->Args({20, 1})->Unit(benchmark::kMicrosecond)->Iterations(600);

// With no enemy car the road and the traffic alone.
void BM_ChaseFrame(benchmark::State& state) {
  const int cars = int(state.range(0));
  PlayDebugLevel(
      state, [cars](const fs::path& content) { WriteChaseArena(content, cars); },
      [](benchmark::State& s) {
        auto* chase =
            Tarnwick::GameManager::Instance()->LevelManager()->CurrentLevel().GetLevel<Tarnwick::LevelWithCar>();
        int following = 0;
        if (chase)
          for (const auto& car : chase->CarsOnLevel()) following += car && car->IsLive();
        s.counters["enemy cars"] = following;
        int traffic = 0;
        for (auto* car : Engine::World::Get().FindObjectsOfType<Tarnwick::BackgroundCar>())
          traffic += car->gameObject()->activeInHierarchy();
        s.counters["background cars"] = traffic;
      },
      300);  // the followers take their places; the road and the traffic pool fill
}
BENCHMARK(BM_ChaseFrame)->Arg(0)->Arg(4)->Unit(benchmark::kMicrosecond)->Iterations(600);

// A level's first second builds its pools and buffers; allocations after it
// are the frame's own.
constexpr int kLevelWarmUpFrames = 60;

void BM_RealPlayFrame(benchmark::State& state) {
  fs::path root = fs::temp_directory_path() / ("tw-play-bench-" + std::to_string(::getpid()));
  fs::remove_all(root);
  if (!StartGame(TW_CONTENT, root / "data", state)) return;
  std::ostringstream lines;
  Headless::Autoplay bot(false, lines);
  auto playing = [] {
    auto* game = Tarnwick::GameManager::Instance();
    return game && game->GameState() == Tarnwick::GameState::Gameplay;
  };
  auto frame = [&bot] {
    bot.BeforeFrame();
    Engine::Input::BeginFrame();
    Engine::World::Get().RunFrame(kFrame);
  };
  for (int i = 0; i < 600 && !playing(); ++i) frame();
  if (!playing()) {
    state.SkipWithError("the bot did not start a level");
    App::Stop();
    return;
  }

  long long playFrames = 0, playAllocations = 0;
  int framesInPlay = 0;
  for (auto _ : state) {
    const bool settled = framesInPlay >= kLevelWarmUpFrames;
    const long long before = Bench::allocations.load();
    frame();
    if (settled && playing()) {
      playAllocations += Bench::allocations.load() - before;
      ++playFrames;
    }
    framesInPlay = playing() ? framesInPlay + 1 : 0;
  }
  if (bot.done()) state.SkipWithError("the bot finished the start list before the run ended");
  state.counters["allocs/play frame"] = playFrames ? double(playAllocations) / double(playFrames) : 0;
  state.counters["play frames"] = double(playFrames);
  state.counters["levels"] = bot.levelsPlayed();
  App::Stop();
  fs::remove_all(root);
}
// The first levels of the start list: several kills, stations and result pages.
BENCHMARK(BM_RealPlayFrame)->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace

BENCHMARK_MAIN();
