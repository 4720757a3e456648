// The files qpatrol-replay writes (the trace, the screenshots) and the check
// that no two of its files are one file. A regular file, new or old, is
// written under a temporary name in its own folder and renamed into place
// once it is whole, so a failed write never leaves half a file where a good
// one stood; a device, a pipe or standard output is written as it is.
// Nothing the tool did not create is ever removed, and a run ended by a
// signal (SIGINT, SIGTERM, SIGHUP) removes its temporary files as it goes.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

class replay_output {
 public:
  replay_output() = default;
  replay_output(const replay_output &) = delete;
  replay_output &operator=(const replay_output &) = delete;
  // Gives up a file that was never committed.
  ~replay_output() { abandon(); }

  // Opens `path` ("-": standard output). Returns false, with the reason in
  // `what` ("cannot write PATH: REASON"), when it cannot be written.
  bool open(const std::string &path, std::string *what);
  bool is_open() const { return file_ != nullptr; }
  // Appends `size` bytes. The first failure is kept for commit to report.
  void write(const void *bytes, std::size_t size);
  // Finishes the file: everything written out and, for a regular file, the
  // whole of it renamed into place. Returns false, with the reason of the
  // first failure in `what`, when any of it could not be written; the
  // temporary file is then removed and the old file left as it was.
  bool commit(std::string *what);
  // Gives the file up: the temporary file removed, the old file as it was.
  void abandon();

 private:
  bool fail(int error, std::string *what);

  std::string path_;       // as given, for messages
  std::string target_;     // the file the path names once its links are followed
  std::string temporary_;  // the name written under; empty when written directly
  std::FILE *file_ = nullptr;
  int error_ = 0;  // errno of the first failed write
  int slot_ = -1;  // where the temporary file is booked for removal at a signal
};

// Writes `bytes` as the whole of `path`, through a replay_output.
bool replay_write_file(const std::string &path, const void *bytes, std::size_t size,
                       std::string *what);

// A file of the tool: a path, or for "-" a standard stream (0 for the key
// script read from standard input, 1 for a trace on standard output).
struct replay_file {
  std::string path;
  int stream = -1;
};

// Whether `a` and `b` are one file: the same device and inode where both
// exist (links followed), the same path once resolved where one does not. A
// standard stream counts only where it is a regular file.
bool replay_same_file(const replay_file &a, const replay_file &b);
