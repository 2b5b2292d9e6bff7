/*
 * Checks HttpRequest against small TCP servers on the loopback interface, so status codes, body
 * limits, timeouts and cancelling are tested without an outside network. Each server owns a
 * LocalSocket and a thread that takes one connection. A test starts a request with Get, polls it
 * through WaitDone, and joins OneShotServer's thread before reading what that thread recorded. The
 * refusal tests need no server, because a bad URL or timeout must leave the request finished when
 * Get returns.
 */
#include "platform/net/http_request.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <limits>
#include <memory>
#include <string>
#include <thread>

namespace {

using Engine::HttpRequest;

// A socket on 127.0.0.1 at a port the system picks.
class LocalSocket {
 public:
  // The zeroed port makes bind pick a free one, and getsockname reads back which. The socket is
  // left bound but not listening; the servers call listen themselves.
  LocalSocket() {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
  }
  ~LocalSocket() { close(fd_); }
  int fd() const { return fd_; }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

 private:
  int fd_;
  int port_ = 0;
};

// Answers one connection: reads the request head, then either sends a canned
// response or stays silent until the client hangs up. Every wait is bounded,
// so a broken client fails the test instead of hanging it.
class OneShotServer {
 public:
  static constexpr int kWaitMs = 10000;
  // An empty response means: say nothing.
  explicit OneShotServer(std::string response) : response_(std::move(response)) {
    // Listening starts before the thread does, so a client that connects right after construction
    // waits in the backlog instead of being refused.
    listen(socket_.fd(), 1);
    thread_ = std::thread([this] { Serve(); });
  }
  // Join may have run already, and joining a thread twice throws. The wait also keeps socket_ and
  // response_ alive for as long as Serve uses them.
  ~OneShotServer() {
    if (thread_.joinable()) thread_.join();
  }
  std::string Url(const std::string& path) const { return socket_.Url(path); }
  // Waits for the server to finish; then the fields below are settled.
  void Join() { thread_.join(); }
  // The server thread writes this and clientHungUp without a lock, so a test may read them only
  // after Join.
  std::string requestHead;
  bool clientHungUp = false;
  std::atomic<bool> headRead{false};  // may be read while serving

 private:
  // A hang-up counts as readable too. A timeout gives 0 and a failure -1, and both become false.
  static bool Readable(int fd) {
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, kWaitMs) == 1;
  }
  void Serve() {
    if (!Readable(socket_.fd())) return;
    int client = accept(socket_.fd(), nullptr, nullptr);
    char buffer[4096];
    // TCP may deliver the head in pieces, so they are gathered until the blank line that ends it.
    while (requestHead.find("\r\n\r\n") == std::string::npos && Readable(client)) {
      ssize_t n = recv(client, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      requestHead.append(buffer, size_t(n));
    }
    headRead.store(true);
    // MSG_NOSIGNAL turns a send to a closed connection into an error return, where SIGPIPE would
    // end the test process. In the silent case recv returns 0 once the client closes; stray data
    // or a full wait gives false.
    if (!response_.empty())
      send(client, response_.data(), response_.size(), MSG_NOSIGNAL);
    else
      clientHungUp = Readable(client) && recv(client, buffer, sizeof buffer, 0) == 0;
    close(client);
  }
  LocalSocket socket_;
  std::string response_;
  std::thread thread_;
};

// Sleeps for at least 10 s in total before giving up, and returns the final state so that the
// caller can assert on it.
bool WaitDone(const HttpRequest& request) {
  for (int i = 0; i < 10000 && !request.isDone(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return request.isDone();
}

TEST(HttpRequest, RefusesWhatIsNotAnHttpUrlAtOnce) {
  struct Case {
    const char* url;
    const char* reason;
  };
  // The file URL has no host either, yet it must get the scheme message, so the table also pins
  // which complaint wins.
  const Case cases[] = {
      {"ftp://127.0.0.1/file", "only http and https"},
      {"file:///etc/hosts", "only http and https"},
      {"javascript:alert(1)", "is not a URL"},
      {"gopher://127.0.0.1/", "only http and https"},
      {"127.0.0.1/no-scheme", "is not a URL"},
      {"", "is not a URL"},
      {"http://", "is not a URL"},
      {"http://exa mple.com/", "is not a URL"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    auto request = HttpRequest::Get(c.url, 5.0);
    EXPECT_TRUE(request->isDone());
    EXPECT_NE(request->error().find(c.reason), std::string::npos) << request->error();
    EXPECT_EQ(request->statusCode(), 0);
  }
}

TEST(HttpRequest, RefusesATimeoutThatIsNotAboveZero) {
  for (double timeout : {0.0, -1.0}) {
    auto request = HttpRequest::Get("http://127.0.0.1/", timeout);
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(request->error(),
              "a timeout above zero and at most 300 seconds, not " + std::string(timeout == 0 ? "0" : "-1"));
  }
}

// A timeout that means none, or one too long to wait, is refused at once.
TEST(HttpRequest, RefusesATimeoutThatIsNotFiniteOrTooLong) {
  // NaN compares false with every number, so a plain "too small or too large" test would let it
  // through. 300.5 sits just above the limit.
  const std::pair<double, const char*> cases[] = {{std::numeric_limits<double>::infinity(), "inf"},
                                                  {std::numeric_limits<double>::quiet_NaN(), "nan"},
                                                  {1e300, "1e+300"},
                                                  {300.5, "300.5"}};
  for (const auto& [timeout, text] : cases) {
    auto request = HttpRequest::Get("http://127.0.0.1/", timeout);
    EXPECT_TRUE(request->isDone()) << text;
    EXPECT_EQ(request->error(), std::string("a timeout above zero and at most 300 seconds, not ") + text);
  }
}

TEST(HttpRequest, RefusesANegativeConnectTimeout) {
  auto request = HttpRequest::Get("http://127.0.0.1/", 5.0, -1.0);
  EXPECT_TRUE(request->isDone());
  EXPECT_NE(request->error().find("a connect timeout of zero to "), std::string::npos) << request->error();
}

TEST(HttpRequest, FetchesFromALocalServer) {
  struct Case {
    const char* response;
    long status;
    const char* body;
    const char* error;
  };
  // A status of 404 or 503 sets an error, but the status and body stay readable. Each response
  // closes the connection, as the server answers only once.
  const Case cases[] = {
      {"HTTP/1.1 200 OK\r\nContent-Length: 5\r\nConnection: close\r\n\r\nhello", 200, "hello", ""},
      {"HTTP/1.1 204 No Content\r\nConnection: close\r\n\r\n", 204, "", ""},
      {"HTTP/1.1 404 Not Found\r\nContent-Length: 4\r\nConnection: close\r\n\r\ngone", 404, "gone", "HTTP 404"},
      {"HTTP/1.1 503 Busy\r\nContent-Length: 0\r\nConnection: close\r\n\r\n", 503, "", "HTTP 503"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    OneShotServer server(c.response);
    // Upper case scheme letters are still http.
    auto request = HttpRequest::Get("HTTP" + server.Url("/config?v=2").substr(4), 10.0);
    ASSERT_TRUE(WaitDone(*request));
    server.Join();
    EXPECT_EQ(request->error(), c.error);
    EXPECT_EQ(request->statusCode(), c.status);
    EXPECT_EQ(request->body(), c.body);
    // Searching backwards from position 0 can match only at the start, so this is a "starts with"
    // check.
    EXPECT_EQ(server.requestHead.rfind("GET /config?v=2 HTTP/1.1\r\n", 0), 0u) << server.requestHead;
  }
}

// Sends a body without end (or a length it never reaches) until the client
// hangs up, or until a bounded amount has gone out.
class EndlessServer {
 public:
  explicit EndlessServer(std::string head) : head_(std::move(head)) {
    listen(socket_.fd(), 1);
    thread_ = std::thread([this] { Serve(); });
  }
  // Has no separate Join: the wait ends when the client hangs up or Serve reaches its own limit.
  ~EndlessServer() { thread_.join(); }
  std::string Url() const { return socket_.Url("/"); }

 private:
  void Serve() {
    pollfd p{socket_.fd(), POLLIN, 0};
    if (poll(&p, 1, OneShotServer::kWaitMs) != 1) return;
    const int client = accept(socket_.fd(), nullptr, nullptr);
    char request[4096];
    (void)recv(client, request, sizeof request, 0);
    send(client, head_.data(), head_.size(), MSG_NOSIGNAL);
    const std::string chunk(64 * 1024, 'x');
    // 1 GiB, or 16384 full chunks, bounds the loop for a client that keeps reading.
    constexpr size_t kGiveUp = size_t(1) << 30;
    for (size_t sent = 0; sent < kGiveUp;) {
      const ssize_t n = send(client, chunk.data(), chunk.size(), MSG_NOSIGNAL);
      // Once the client has closed, send fails and the loop ends. A short send is counted by what
      // really went out.
      if (n <= 0) break;
      sent += size_t(n);
    }
    close(client);
  }
  LocalSocket socket_;
  std::string head_;
  std::thread thread_;
};

// The body kept is capped: a server that sends without end, or announces
// more than the cap, ends the request with an error and nothing kept.
TEST(HttpRequest, ABodyAboveTheCapEndsTheRequest) {
  // Without a length only counting the received bytes can find the excess. The second head
  // announces 1048577, one byte above the cap.
  const std::string heads[] = {
      "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n",
      "HTTP/1.1 200 OK\r\nContent-Length: 1048577\r\nConnection: close\r\n\r\n",
  };
  for (const std::string& head : heads) {
    SCOPED_TRACE(head);
    EndlessServer server(head);
    auto request = HttpRequest::Get(server.Url(), 10.0);
    ASSERT_TRUE(WaitDone(*request));
    EXPECT_EQ(request->error(), "the response body is larger than 1048576 bytes");
    EXPECT_EQ(request->body(), "");
  }
  const std::string body(HttpRequest::kMaxBodyBytes, 'b');
  OneShotServer server("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) +
                       "\r\nConnection: close\r\n\r\n" + body);
  auto request = HttpRequest::Get(server.Url("/"), 10.0);
  ASSERT_TRUE(WaitDone(*request));
  EXPECT_EQ(request->error(), "");
  EXPECT_EQ(request->body().size(), body.size()) << "a body at the cap is kept whole";
}

TEST(HttpRequest, ARefusedConnectionIsAnError) {
  // Keeping the socket open holds the port, so no other process can start listening there during
  // the test.
  LocalSocket bound;  // bound, not listening: connecting is refused
  auto request = HttpRequest::Get(bound.Url("/"), 10.0);
  ASSERT_TRUE(WaitDone(*request));
  EXPECT_NE(request->error().find("connect"), std::string::npos) << request->error();
  EXPECT_EQ(request->statusCode(), 0);
  EXPECT_EQ(request->body(), "");
}

TEST(HttpRequest, ASilentServerTimesOut) {
  OneShotServer server("");
  // 0.2 s is far below the server's 10 s wait, so it is the client that ends the connection.
  auto request = HttpRequest::Get(server.Url("/"), 0.2);
  ASSERT_TRUE(WaitDone(*request));
  EXPECT_NE(request->error().find("timed out"), std::string::npos) << request->error();
  server.Join();
  EXPECT_TRUE(server.clientHungUp);
}

TEST(HttpRequest, DestroyingARunningRequestHangsUp) {
  OneShotServer server("");
  // With 60 s to run, the request cannot time out within the server's 10 s wait, so a hang-up seen
  // there comes from dropping the request.
  auto request = HttpRequest::Get(server.Url("/slow"), 60.0);
  // Let the request reach the server before it is dropped.
  for (int i = 0; i < 10000 && !request->isDone() && !server.headRead.load(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // The loop above also stops when the request ends early, which this check would catch.
  EXPECT_FALSE(request->isDone());
  EXPECT_EQ(request->error(), "");  // nothing to read before the end
  request.reset();
  server.Join();
  EXPECT_TRUE(server.clientHungUp);
}

}  // namespace
