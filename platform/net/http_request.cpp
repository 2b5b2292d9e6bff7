/*
 * Runs one GET through curl on a thread of its own and publishes the outcome once. Get checks its
 * arguments on the calling thread: a bad one settles the request there and then, otherwise Run
 * starts on the worker, where Transfer drives curl and AppendBody collects the body. Until done_
 * is set the worker alone touches the result fields; afterwards they no longer change, which is
 * why the accessors need no lock. The destructor sets cancel_, wakes the worker and joins it
 * before the curl handle goes.
 */
#include "platform/net/http_request.h"

#include <curl/curl.h>

#include <cmath>
#include <cstdio>
#include <mutex>

namespace Engine {

namespace {

const std::string kEmpty;

// The once_flag makes threads that arrive together wait until the first has finished curl's global
// set-up.
void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Empty when the URL may be fetched, else why not. The parser also refuses
// URLs without a host.
std::string CheckUrl(const std::string& url) {
  CURLU* parsed = curl_url();
  std::string problem;
  char* scheme = nullptr;
  if (CURLUcode code = curl_url_set(parsed, CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME); code != CURLUE_OK)
    problem = "\"" + url + "\" is not a URL (" + curl_url_strerror(code) + ")";
  else if (curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK ||
           (std::string(scheme) != "http" && std::string(scheme) != "https"))
    problem = "only http and https URLs are fetched, not \"" + url + "\"";
  curl_free(scheme);
  curl_url_cleanup(parsed);
  return problem;
}

}  // namespace

std::unique_ptr<HttpRequest> HttpRequest::Get(std::string url, double timeoutSeconds,
                                              double connectTimeoutSeconds) {
  InitCurlOnce();
  std::unique_ptr<HttpRequest> request(new HttpRequest(std::move(url), timeoutSeconds, connectTimeoutSeconds));
  std::string problem = CheckUrl(request->url_);
  char seconds[32];
  // Written so that NaN fails too.
  if (problem.empty() && !(timeoutSeconds > 0.0 && timeoutSeconds <= kMaxTimeoutSeconds)) {
    std::snprintf(seconds, sizeof seconds, "%g", timeoutSeconds);
    problem = "a timeout above zero and at most " + std::to_string(int(kMaxTimeoutSeconds)) + " seconds, not " +
              seconds;
  }
  if (problem.empty() && !(connectTimeoutSeconds >= 0.0 && connectTimeoutSeconds <= kMaxTimeoutSeconds)) {
    std::snprintf(seconds, sizeof seconds, "%g", connectTimeoutSeconds);
    problem = "a connect timeout of zero to " + std::to_string(int(kMaxTimeoutSeconds)) + " seconds, not " + seconds;
  }
  if (!problem.empty()) {
    request->Finish(std::move(problem));
    return request;
  }
  // The handle must exist before the thread starts: Transfer uses it at once, and the destructor
  // wakes the worker through it.
  request->multi_ = curl_multi_init();
  request->worker_ = std::thread([r = request.get()] { r->Run(); });
  return request;
}

HttpRequest::HttpRequest(std::string url, double timeoutSeconds, double connectTimeoutSeconds)
    : url_(std::move(url)), timeoutSeconds_(timeoutSeconds), connectTimeoutSeconds_(connectTimeoutSeconds) {}

HttpRequest::~HttpRequest() {
  if (worker_.joinable()) {
    // The flag goes first, so a worker woken by the next call finds it set. A wake-up sent between
    // two polls is kept for the next one.
    cancel_.store(true);
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
    worker_.join();
  }
  if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

const std::string& HttpRequest::error() const { return isDone() ? error_ : kEmpty; }
long HttpRequest::statusCode() const { return isDone() ? statusCode_ : 0; }
const std::string& HttpRequest::body() const { return isDone() ? body_ : kEmpty; }

void HttpRequest::Finish(std::string error) {
  error_ = std::move(error);
  // The release store publishes error_, statusCode_ and body_ to a thread that sees done_ through
  // isDone(), so it must stay the last write.
  done_.store(true, std::memory_order_release);
}

void HttpRequest::Run() {
  std::string error = Transfer();
  if (error.empty() && statusCode_ >= 400) error = "HTTP " + std::to_string(statusCode_);
  Finish(std::move(error));
}

std::string HttpRequest::Transfer() {
  CURLM* multi = static_cast<CURLM*>(multi_);
  CURL* easy = curl_easy_init();
  char detail[CURL_ERROR_SIZE] = "";
  Configure(easy, detail);
  curl_multi_add_handle(multi, easy);
  // The destructor's wake-up ends the wait at once, so cancelling never
  // waits on a silent server.
  CURLcode result = CURLE_OK;
  for (int running = 1; running && !cancel_.load();) {
    if (curl_multi_perform(multi, &running) != CURLM_OK) {
      result = CURLE_FAILED_INIT;
      break;
    }
    if (running) curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
  }
  int queued = 0;
  // The return of curl_multi_perform covers only the multi handle; how the transfer itself ended
  // arrives in this queue, which must be read before the easy handle is removed.
  while (CURLMsg* msg = curl_multi_info_read(multi, &queued))
    if (msg->msg == CURLMSG_DONE) result = msg->data.result;
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &statusCode_);
  curl_multi_remove_handle(multi, easy);
  curl_easy_cleanup(easy);
  // A refusal by AppendBody reaches curl as a write error, so the flag is what tells it from other
  // failures.
  if (bodyTooLarge_ || result == CURLE_FILESIZE_EXCEEDED) {
    body_.clear();
    return "the response body is larger than " + std::to_string(kMaxBodyBytes) + " bytes";
  }
  if (result == CURLE_OK) return "";
  return *detail ? detail : curl_easy_strerror(result);
}

void HttpRequest::Configure(void* handle, char* detail) {
  CURL* easy = handle;
  curl_easy_setopt(easy, CURLOPT_URL, url_.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  // Rounded up because curl reads 0 as no timeout: 0.0004 s is 0.4 ms and becomes 1, where
  // truncation would give 0.
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, long(std::ceil(timeoutSeconds_ * 1000.0)));
  if (connectTimeoutSeconds_ > 0.0)
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, long(std::ceil(connectTimeoutSeconds_ * 1000.0)));
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);  // signals are process-wide; this runs off the main thread
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, detail);
  // A declared length above the cap is refused before the body comes; an
  // undeclared one is stopped by AppendBody.
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(kMaxBodyBytes));
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, AppendBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
}

size_t HttpRequest::AppendBody(char* data, size_t size, size_t count, void* request) {
  auto* self = static_cast<HttpRequest*>(request);
  const size_t bytes = size * count;
  // body_ never exceeds the cap, so the subtraction cannot wrap. With 1048000 bytes held, 576 more
  // fit exactly and 577 are refused.
  if (bytes > kMaxBodyBytes - self->body_.size()) {
    self->bodyTooLarge_ = true;
    return 0;  // anything but `bytes` ends the transfer
  }
  self->body_.append(data, bytes);
  return bytes;
}

}  // namespace Engine
