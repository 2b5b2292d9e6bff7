// Replays and the bot's long run, as the program runs them.
//
// BM_AutoplayStartList and BM_ReplayStartList: the bot's start list from a
// fresh data folder, and the replay of its recording; `frames_per_second`
// is game frames per second of wall time (goal: the replay at least as fast
// as the run it replays).
// BM_LongRun/N: N levels of the bot's long run from a fresh data folder;
// `levels_per_minute` of wall time and `peak_rss_mib`, the process's peak
// resident memory (goal: after 500 levels within 5 % of after 50).
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Finished {
  int status = -1;
  long peakKib = 0;
};

// Runs the program with its output thrown away; its exit status and peak memory.
Finished RunProgram(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  Finished finished;
  pid_t pid;
  if (posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    finished.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    finished.peakKib = usage.ru_maxrss;
  }
  posix_spawn_file_actions_destroy(&quiet);
  return finished;
}

// A folder of its own, gone afterwards.
struct Work {
  Work() : dir(fs::temp_directory_path() / ("tw-replay-bench-" + std::to_string(::getpid()))) {
    fs::create_directories(dir);
  }
  ~Work() { fs::remove_all(dir); }
  fs::path dir;
};

std::vector<std::string> Autoplay(const fs::path& data, const std::vector<std::string>& more) {
  std::vector<std::string> args = {TW_PROGRAM, "run", "--headless", "--content", TW_CONTENT, "--data-dir",
                                   data.string(), "--autoplay"};
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// Frames of a recording: one line each, beside the header, the preferences and the end.
long RecordedFrames(const fs::path& recording) {
  std::ifstream in(recording);
  long frames = 0;
  for (std::string line; std::getline(in, line);) frames += line.rfind("{\"dt\":", 0) == 0;
  return frames;
}

// The bot's start list recorded from a fresh data folder; false when it failed.
bool RecordStartList(const Work& work, const fs::path& recording, benchmark::State& state) {
  if (RunProgram(Autoplay(work.dir / "first", {"--record", recording.string()})).status == 0) return true;
  state.SkipWithError("the bot's run failed");
  return false;
}

void BM_AutoplayStartList(benchmark::State& state) {
  Work work;
  const fs::path recording = work.dir / "start.rec";
  if (!RecordStartList(work, recording, state)) return;
  int run = 0;
  for (auto _ : state)
    if (RunProgram(Autoplay(work.dir / std::to_string(run++), {})).status != 0) state.SkipWithError("the run failed");
  state.counters["frames_per_second"] =
      benchmark::Counter(double(RecordedFrames(recording)), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_AutoplayStartList)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_ReplayStartList(benchmark::State& state) {
  Work work;
  const fs::path recording = work.dir / "start.rec";
  if (!RecordStartList(work, recording, state)) return;
  for (auto _ : state)
    if (RunProgram({TW_PROGRAM, "replay", recording.string(), "--content", TW_CONTENT}).status != 0)
      state.SkipWithError("the replay failed");
  state.counters["frames_per_second"] =
      benchmark::Counter(double(RecordedFrames(recording)), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ReplayStartList)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_LongRun(benchmark::State& state) {
  Work work;
  const std::string levels = std::to_string(state.range(0));
  long peak = 0;
  int run = 0;
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const Finished finished = RunProgram(Autoplay(work.dir / std::to_string(run++), {"--levels", levels}));
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (finished.status != 0) state.SkipWithError("the long run failed");
    peak = std::max(peak, finished.peakKib);
  }
  state.counters["levels_per_minute"] = double(state.range(0)) * double(state.iterations()) * 60.0 / seconds;
  state.counters["peak_rss_mib"] = double(peak) / 1024.0;
}
BENCHMARK(BM_LongRun)->Arg(50)->Arg(500)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
