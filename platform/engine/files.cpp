#include "platform/engine/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace Engine {

namespace {
struct FileDescriptor {
  int fd;
  ~FileDescriptor() {
    if (fd >= 0) ::close(fd);
  }
};
}  // namespace

bool ReadRegularFile(const std::filesystem::path& file, std::uintmax_t maxBytes, std::string& bytes,
                     std::string& error) {
  // Opened without waiting, so a FIFO with no writer cannot hold the game
  // here; what the path names is then asked of the open file itself, which
  // no rename in between can change.
  const FileDescriptor in{::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
  struct stat info {};
  if (in.fd < 0 || ::fstat(in.fd, &info) != 0) {
    error = "a readable file";
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    error = "a regular file (not a folder, device, FIFO or socket)";
    return false;
  }
  if (std::uintmax_t(info.st_size) > maxBytes) {
    error = "a file of at most " + std::to_string(maxBytes) + " bytes, not " + std::to_string(info.st_size);
    return false;
  }
  // Only the size seen at the start is read: a file that grows meanwhile
  // cannot pass the limit.
  bytes.resize(size_t(info.st_size));
  size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = ::read(in.fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = "a readable file";
      return false;
    }
    if (n == 0) break;  // it shrank meanwhile: what is there now
    got += size_t(n);
  }
  bytes.resize(got);
  return true;
}

}  // namespace Engine
