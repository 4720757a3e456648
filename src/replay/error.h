// How qpatrol-replay reports what went wrong: one kind of error for every
// failure, located in a line of a file (a key script) or the tool's own, and
// one way to print it. Text that comes from the user (arguments, file names,
// a script's words) is shown with its control bytes escaped, so that a NUL
// cannot cut a message short and a carriage return cannot overwrite it.
#pragma once

#include <string>

struct replay_error {
  std::string file;  // the file whose line is at fault; empty for the tool's own failures
  int line = 0;      // that line, counted from 1
  std::string what;  // what is wrong, already printable

  // "FILE:LINE: what" for a line of a file, like a compiler's messages;
  // "qpatrol-replay: what" otherwise.
  std::string message() const;
};

// `text` as it may be shown: a NUL as \0, every other byte below 32 and DEL
// as \xNN; everything else, UTF-8 included, as it is.
std::string replay_printable(const std::string &text);

// `text` printable and in double quotes.
std::string replay_quoted(const std::string &text);

// Prints the error's message and a line end on the error stream.
void replay_report(const replay_error &error);
