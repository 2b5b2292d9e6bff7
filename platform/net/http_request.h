#pragma once
// One-shot HTTP GET. The transfer runs on its own thread and the game polls
// from the main thread, so a slow server never stalls a frame. Only http and
// https are fetched, and https certificates are always verified.
#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <thread>

namespace Engine {

class HttpRequest {
 public:
  // A request answers within this long or fails; a server cannot hold one
  // open for ever.
  static constexpr double kMaxTimeoutSeconds = 300;
  // The most of a body kept: a server cannot fill the game's memory. A
  // longer body ends the transfer with an error and is dropped.
  static constexpr size_t kMaxBodyBytes = 1u << 20;

  // Starts the GET. A URL that is not an http or https URL, or a timeout
  // that is not above zero and at most kMaxTimeoutSeconds, fails at once:
  // the request is done and error() says why. Redirects are followed (to
  // http and https only). A connect timeout above zero (and at most
  // kMaxTimeoutSeconds) bounds the connection alone, so a server that does
  // not pick up fails sooner than one that answers slowly; zero leaves that
  // to the whole transfer's timeout.
  static std::unique_ptr<HttpRequest> Get(std::string url, double timeoutSeconds,
                                          double connectTimeoutSeconds = 0);
  // Cancels a transfer still running and waits for its thread to end.
  ~HttpRequest();
  HttpRequest(const HttpRequest&) = delete;
  HttpRequest& operator=(const HttpRequest&) = delete;

  const std::string& url() const { return url_; }
  bool isDone() const { return done_.load(std::memory_order_acquire); }
  // The results read empty until isDone(). error() is empty when a response
  // arrived with a status below 400; a 4xx or 5xx response keeps its status
  // and body and reads as the error "HTTP <status>".
  const std::string& error() const;
  long statusCode() const;
  const std::string& body() const;

 private:
  HttpRequest(std::string url, double timeoutSeconds, double connectTimeoutSeconds);
  void Finish(std::string error);  // the results are settled
  void Run();
  std::string Transfer();  // returns the error, empty on a response
  void Configure(void* easy, char* detail);
  static size_t AppendBody(char* data, size_t size, size_t count, void* request);

  std::string url_;
  double timeoutSeconds_;
  double connectTimeoutSeconds_;
  void* multi_ = nullptr;  // the CURLM handle; kept opaque so the header needs no curl
  std::atomic<bool> done_{false};
  std::atomic<bool> cancel_{false};
  std::string error_;
  long statusCode_ = 0;
  std::string body_;
  bool bodyTooLarge_ = false;
  std::thread worker_;
};

}  // namespace Engine
