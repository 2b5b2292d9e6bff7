// Start-up: from starting the program to the start page waiting for its tap
// (the state TapToPlay), headless, on a fresh data folder each time. The
// program is run as a player's device would run it, so the figure includes
// process start, content loading, the Init scene, the play scene and the
// level build, and also the run's own shutdown.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

int RunProgram(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void BM_StartToTapToPlay(benchmark::State& state) {
  fs::path work = fs::temp_directory_path() / ("tw-startup-bench-" + std::to_string(::getpid()));
  fs::create_directories(work);
  fs::path script = work / "until-tap.txt";
  std::ofstream(script) << "wait-until state TapToPlay within 600\n";
  int run = 0;
  for (auto _ : state) {
    state.PauseTiming();
    fs::path data = work / ("data-" + std::to_string(run++));
    state.ResumeTiming();
    int status = RunProgram({TW_PROGRAM, "run", "--headless", "--content", TW_CONTENT, "--data-dir", data.string(),
                             "--script", script.string()});
    if (status != 0) {
      state.SkipWithError("the run did not reach TapToPlay");
      break;
    }
  }
  fs::remove_all(work);
}
BENCHMARK(BM_StartToTapToPlay)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
