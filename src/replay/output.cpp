// Output files of qpatrol-replay. The few calls that differ between systems
// (an exclusive create, the identity of a standard stream, write permission,
// the removal of a file from a signal handler) are the helpers at the top;
// the rest is std::filesystem, stdio and <csignal>.
#include "replay/output.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "replay/error.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

#ifdef _WIN32
int process_id() { return _getpid(); }

void remove_file(const char *path) { _unlink(path); }

// Creates `path`, which must not exist yet, for writing in binary mode.
std::FILE *create_new(const std::string &path) {
  const int fd = _open(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                       _S_IREAD | _S_IWRITE);
  if (fd < 0) return nullptr;
  std::FILE *file = _fdopen(fd, "wb");
  if (file == nullptr) _close(fd);
  return file;
}

bool writable(const std::string &path) { return _access(path.c_str(), 2) == 0; }

// Windows keeps no inode to compare a standard stream with.
bool same_stream_file(int, int) { return false; }
bool stream_is_file(int, const std::string &) { return false; }

void keep_mode(std::FILE *, const std::string &) {}

// Output is bytes, the same on every platform: in its default text mode
// Windows would write every newline of a trace as two.
void binary_stdout() { _setmode(_fileno(stdout), _O_BINARY); }
#else
int process_id() { return static_cast<int>(getpid()); }

void remove_file(const char *path) { unlink(path); }

std::FILE *create_new(const std::string &path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  std::FILE *file = fdopen(fd, "wb");
  if (file == nullptr) ::close(fd);
  return file;
}

bool writable(const std::string &path) { return access(path.c_str(), W_OK) == 0; }

bool regular_stream(int fd, struct stat *info) {
  return fstat(fd, info) == 0 && S_ISREG(info->st_mode);
}

bool same_stream_file(int a, int b) {
  struct stat sa, sb;
  return regular_stream(a, &sa) && regular_stream(b, &sb) && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

bool stream_is_file(int fd, const std::string &path) {
  struct stat stream, file;
  return regular_stream(fd, &stream) && stat(path.c_str(), &file) == 0 &&
         stream.st_dev == file.st_dev && stream.st_ino == file.st_ino;
}

// The new file takes the permissions of the one it replaces.
void keep_mode(std::FILE *file, const std::string &old) {
  struct stat info;
  if (stat(old.c_str(), &info) == 0) fchmod(fileno(file), info.st_mode & 07777);
}

void binary_stdout() {}
#endif

// The temporary files of this process not yet renamed into place. A signal
// that ends the run (Ctrl+C, a test's timeout) removes them before the
// process goes; the handler reads only these fixed arrays.
constexpr int PENDING = 4;
constexpr std::size_t PENDING_PATH = 4096;
char pending[PENDING][PENDING_PATH];
volatile std::sig_atomic_t pending_used[PENDING];
const int ENDING_SIGNALS[] = {
    SIGINT,
    SIGTERM,
#ifndef _WIN32
    SIGHUP,
#endif
};

extern "C" void remove_pending(int signal_number) {
  for (int i = 0; i < PENDING; ++i) {
    if (pending_used[i] != 0) remove_file(pending[i]);
  }
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

// Books `name` for removal at a signal; the slot, or -1 when none is free.
int hold(const std::string &name) {
  static bool installed = false;
  if (!installed) {
    installed = true;
    for (const int signal_number : ENDING_SIGNALS) {
      // A signal the caller ignores (nohup) stays ignored.
      if (std::signal(signal_number, remove_pending) == SIG_IGN) {
        std::signal(signal_number, SIG_IGN);
      }
    }
  }
  if (name.size() >= PENDING_PATH) return -1;
  for (int i = 0; i < PENDING; ++i) {
    if (pending_used[i] != 0) continue;
    std::memcpy(pending[i], name.c_str(), name.size() + 1);
    pending_used[i] = 1;
    return i;
  }
  return -1;
}

void release(int slot) {
  if (slot >= 0) pending_used[slot] = 0;
}

// The file `path` names: its symbolic links followed (a dangling link names
// the file it would create), its folder resolved. For a file that exists the
// system's own resolution (canonical) is used instead: a link to a pipe,
// like /dev/fd/N, is no path of a file.
fs::path resolve(const std::string &path) {
  std::error_code ec;
  fs::path target = path;
  for (int hops = 0; hops < 40 && fs::is_symlink(fs::symlink_status(target, ec)); ++hops) {
    const fs::path link = fs::read_symlink(target, ec);
    if (ec) break;
    target = link.is_absolute() ? link : target.parent_path() / link;
  }
  const fs::path absolute = fs::absolute(target, ec);
  if (ec) return target.lexically_normal();
  const fs::path resolved = fs::weakly_canonical(absolute, ec);
  return ec ? absolute.lexically_normal() : resolved;
}

std::string cannot_write(const std::string &path, int error) {
  return "cannot write " + replay_printable(path) + ": " + std::strerror(error);
}

}  // namespace

bool replay_output::open(const std::string &path, std::string *what) {
  abandon();
  path_ = path;
  error_ = 0;
  if (path == "-") {
    file_ = stdout;
    binary_stdout();
    return true;
  }
  // The system follows the links, /dev/stdout's and /dev/fd/N's included.
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (status.type() == fs::file_type::directory) return fail(EISDIR, what);
  const bool exists = fs::exists(status);
  if (exists && status.type() != fs::file_type::regular) {
    // A device or a pipe: written as it is, never replaced.
    file_ = std::fopen(path.c_str(), "wb");
    return file_ != nullptr || fail(errno, what);
  }
  fs::path target = exists ? fs::canonical(path, ec) : resolve(path);
  if (exists && ec) target = resolve(path);
  if (exists && !writable(target.string())) return fail(EACCES, what);
  target_ = target.string();
  std::string hidden = ".";
  hidden += target.filename().string();
  const std::string stem = (target.parent_path() / hidden).string();
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name =
        stem + "." + std::to_string(process_id()) + "-" + std::to_string(attempt) + ".part";
    file_ = create_new(name);
    if (file_ != nullptr) {
      temporary_ = name;
      slot_ = hold(name);
      if (exists) keep_mode(file_, target_);
      return true;
    }
    if (errno != EEXIST) break;
  }
  return fail(errno, what);
}

void replay_output::write(const void *bytes, std::size_t size) {
  if (file_ == nullptr || error_ != 0 || size == 0) return;
  errno = 0;
  if (std::fwrite(bytes, 1, size, file_) != size) error_ = errno != 0 ? errno : EIO;
}

bool replay_output::commit(std::string *what) {
  if (file_ == nullptr) return true;
  errno = 0;
  if (std::fflush(file_) != 0 && error_ == 0) error_ = errno != 0 ? errno : EIO;
  if (file_ != stdout) {
    errno = 0;
    if (std::fclose(file_) != 0 && error_ == 0) error_ = errno != 0 ? errno : EIO;
  }
  file_ = nullptr;
  if (error_ == 0 && !temporary_.empty()) {
    std::error_code ec;
    fs::rename(temporary_, target_, ec);
    if (ec) error_ = ec.value();
  }
  if (error_ == 0) {
    release(slot_);
    slot_ = -1;
  }
  if (error_ != 0) {
    const int error = error_;
    abandon();
    return fail(error, what);
  }
  temporary_.clear();
  return true;
}

void replay_output::abandon() {
  if (file_ != nullptr && file_ != stdout) std::fclose(file_);
  file_ = nullptr;
  // Only the temporary file is ours to remove.
  if (!temporary_.empty()) std::remove(temporary_.c_str());
  temporary_.clear();
  release(slot_);
  slot_ = -1;
}

bool replay_output::fail(int error, std::string *what) {
  *what = cannot_write(path_, error);
  return false;
}

bool replay_write_file(const std::string &path, const void *bytes, std::size_t size,
                       std::string *what) {
  replay_output out;
  if (!out.open(path, what)) return false;
  out.write(bytes, size);
  return out.commit(what);
}

bool replay_same_file(const replay_file &a, const replay_file &b) {
  if (a.stream >= 0 && b.stream >= 0) return same_stream_file(a.stream, b.stream);
  if (a.stream >= 0) return stream_is_file(a.stream, b.path);
  if (b.stream >= 0) return stream_is_file(b.stream, a.path);
  std::error_code ec;
  if (fs::exists(a.path, ec) && fs::exists(b.path, ec)) {
    const bool same = fs::equivalent(a.path, b.path, ec);
    return !ec && same;
  }
  return resolve(a.path) == resolve(b.path);
}
