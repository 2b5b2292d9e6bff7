// The connectivity check against a server of the test's own on 127.0.0.1
// that answers, refuses, or takes the connection and says nothing.
#include "game/services/network_connection.h"

#include "core/settings/settings.h"
#include "hosts/app.h"
#include "platform/engine/content.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "tests/test_folder.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Tarnwick::NetworkConnection;

// One port for the test's life. Refusing closes the listening socket (a
// connection is then refused by the system); answering again listens anew
// on the same port. A second socket, bound but never listening, holds the
// port meanwhile, so that no other program running beside the test (an
// outgoing connection's own port, another test's server) takes it.
// Stalled connections are held open, unanswered, until the mode changes.
class ProbeServer {
 public:
  enum class Mode { Answer, Refuse, Stall };

  ProbeServer() {
    Listen();
    reserve_ = Bound();
    thread_ = std::thread([this] { Serve(); });
  }
  ~ProbeServer() {
    stop_ = true;
    thread_.join();
    ReleaseHeld();
    if (listen_ >= 0) close(listen_);
    close(reserve_);
  }
  void SetMode(Mode mode) { mode_ = mode; }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
  int stalled() const { return stalled_; }

 private:
  // A socket on the loopback address and port_ (the system picks one while
  // port_ is 0), shared with the server's other sockets of the same port.
  int Bound() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    setsockopt(fd, SOL_SOCKET, SO_REUSEPORT, &on, sizeof on);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(uint16_t(port_));
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    return fd;
  }
  void Listen() {
    listen_ = Bound();
    listen(listen_, 8);
  }
  static bool Readable(int fd, int ms) {
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, ms) == 1;
  }
  void ReleaseHeld() {
    for (int fd : held_) close(fd);
    held_.clear();
  }
  void Serve() {
    while (!stop_) {
      const Mode mode = mode_;
      if (mode != Mode::Stall) ReleaseHeld();
      if (mode == Mode::Refuse && listen_ >= 0) {
        close(listen_);
        listen_ = -1;
      }
      if (mode != Mode::Refuse && listen_ < 0) Listen();
      if (listen_ < 0 || !Readable(listen_, 5)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        continue;
      }
      const int client = accept(listen_, nullptr, nullptr);
      if (client < 0) continue;
      std::string head;
      char buffer[2048];
      while (head.find("\r\n\r\n") == std::string::npos && Readable(client, 1000)) {
        const ssize_t n = recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        head.append(buffer, size_t(n));
      }
      if (mode == Mode::Stall) {
        held_.push_back(client);
        ++stalled_;
        continue;
      }
      const std::string answer = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
      send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
      close(client);
    }
  }

  int listen_ = -1;
  int reserve_ = -1;
  int port_ = 0;
  std::atomic<Mode> mode_{Mode::Answer};
  std::atomic<bool> stop_{false};
  std::atomic<int> stalled_{0};
  std::vector<int> held_;
  std::thread thread_;
};

class NetworkConnectionTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60;
  // Generous, so that a loaded machine never makes an answer late.
  static constexpr float kTimeout = 1.0f;

  void SetUp() override {
    Engine::Log::SetStderr(false);
    App::RegisterTypes();
    App::InstallServices();
    root_ = Tests::TestFolder("tw-net");
    fs::create_directories(root_ / "Resources" / "Core");
    std::ofstream(root_ / "Resources" / "Core" / "NetworkConnectionSettings.json")
        << R"({"type": "NetworkConnectionSettings", "fields": {"ProbeAddress": ")" << server_.Url()
        << R"(", "ConnectTimeoutSeconds": 0.5, "TimeoutSeconds": )" << kTimeout
        << R"(, "ProbeIntervalSeconds": 1}})";
    Engine::Content::SetRoot(root_);
    Engine::Content::ClearCache();
    Core::Settings::Clear();
    Engine::World::Get().Reset();
  }
  void TearDown() override {
    Engine::World::Get().Reset();  // drops a probe still in flight
    Core::Settings::Clear();
    Engine::Content::ClearCache();
    fs::remove_all(root_);
    Engine::Log::SetStderr(true);
  }

  NetworkConnection* Start() {
    auto* connection =
        Engine::World::Get().CreateObject("NetworkConnection")->AddComponent<NetworkConnection>();
    connection->OnChangedInternetConnection += [this](bool online) { changes.push_back(online); };
    return connection;
  }
  // Frames of 1/60 s, each after a little real time so that the server and
  // the transfer move on, until `done` or 10 s of real time.
  static bool RunUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      Engine::World::Get().RunFrame(kFrame);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }
  // At least `probes` more probe intervals of frames.
  static void RunProbes(int probes) {
    for (int i = 0; i < probes * 70; ++i) {
      Engine::World::Get().RunFrame(kFrame);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

  ProbeServer server_;
  fs::path root_;
  std::vector<bool> changes;
};

TEST_F(NetworkConnectionTest, ChangesAreReportedOnceEachAsTheServerAnswersRefusesStallsAndAnswersAgain) {
  NetworkConnection* connection = Start();
  EXPECT_EQ(NetworkConnection::Instance(), connection);
  EXPECT_FALSE(connection->IsHasConnection()) << "offline until a probe finishes";

  ASSERT_TRUE(RunUntil([&] { return connection->IsHasConnection(); }));
  RunProbes(2);
  EXPECT_EQ(changes, std::vector<bool>{true}) << "answers while online change nothing";

  server_.SetMode(ProbeServer::Mode::Refuse);
  ASSERT_TRUE(RunUntil([&] { return !connection->IsHasConnection(); }));
  RunProbes(3);
  EXPECT_EQ(changes, (std::vector<bool>{true, false}))
      << "one event for the flip, none while it stays offline";

  server_.SetMode(ProbeServer::Mode::Answer);
  ASSERT_TRUE(RunUntil([&] { return connection->IsHasConnection(); }));

  // A server that takes the connection and never answers is no connection
  // once the timeout has passed.
  server_.SetMode(ProbeServer::Mode::Stall);
  ASSERT_TRUE(RunUntil([&] { return !connection->IsHasConnection(); }));
  EXPECT_GE(server_.stalled(), 1);

  server_.SetMode(ProbeServer::Mode::Answer);
  ASSERT_TRUE(RunUntil([&] { return connection->IsHasConnection(); }));
  EXPECT_EQ(changes, (std::vector<bool>{true, false, true, false, true}));
}

TEST_F(NetworkConnectionTest, ASecondConnectionCheckRemovesItself) {
  NetworkConnection* first = Start();
  Engine::World::Get().RunFrame(kFrame);
  Engine::GameObject* second = Engine::World::Get().CreateObject("NetworkConnection");
  second->AddComponent<NetworkConnection>();
  Engine::World::Get().RunFrame(kFrame);
  EXPECT_EQ(NetworkConnection::Instance(), first);
  int checks = 0;
  for (Engine::GameObject* go : Engine::World::Get().AllObjects())
    checks += go->name() == "NetworkConnection";
  EXPECT_EQ(checks, 1);
}

}  // namespace
