// Nothing in src/ calls the C library's sin, cos or atan2 (nor their float,
// long double or builtin forms): the game's angles go through qsin, qcos and
// qatan2, whose bits are the same on every platform. The scan ignores
// comments and string literals, and is itself tested on small snippets.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The text with comments, string and character literals blanked out; line
// breaks are kept so that line numbers still match.
std::string code_only(const std::string &text) {
  std::string out = text;
  enum { CODE, LINE_COMMENT, BLOCK_COMMENT, STRING, CHARACTER } mode = CODE;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const char c = text[i];
    const char next = i + 1 < text.size() ? text[i + 1] : '\0';
    switch (mode) {
      case CODE:
        if (c == '/' && next == '/') {
          mode = LINE_COMMENT;
        } else if (c == '/' && next == '*') {
          mode = BLOCK_COMMENT;
          out[i++] = ' ';
        } else if (c == '"') {
          mode = STRING;
        } else if (c == '\'') {
          mode = CHARACTER;
        } else {
          continue;
        }
        break;
      case LINE_COMMENT:
        if (c == '\n') mode = CODE;
        break;
      case BLOCK_COMMENT:
        if (c == '*' && next == '/') {
          mode = CODE;
          out[i++] = ' ';
        }
        break;
      case STRING:
      case CHARACTER:
        if (c == '\\' && next != '\0' && next != '\n') {
          out[i++] = ' ';
          out[i] = ' ';
          continue;
        }
        if (c == (mode == STRING ? '"' : '\'')) mode = CODE;
        break;
    }
    if (c != '\n') out[i] = ' ';
  }
  return out;
}

bool is_word_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool is_libm_trig(const std::string &name) {
  std::string base = name.rfind("__builtin_", 0) == 0 ? name.substr(10) : name;
  if (base.size() > 3 && (base.back() == 'f' || base.back() == 'l')) base.pop_back();
  return base == "sin" || base == "cos" || base == "atan2";
}

// Line numbers (from 1) of calls of, or references to, the C library's
// sin, cos and atan2: `sin(`, `std::cos(`, `::atan2 (`, `sinf(`,
// `__builtin_cos(`, and `std::sin` passed without a call. A member such as
// `wave.sin(` and a longer name such as `qsin(` or `asin(` are not calls of it.
std::vector<int> libm_trig_lines(const std::string &text) {
  const std::string code = code_only(text);
  std::vector<int> lines;
  int line = 1;
  for (std::size_t i = 0; i < code.size();) {
    if (code[i] == '\n') ++line;
    if (!is_word_char(code[i])) {
      ++i;
      continue;
    }
    const std::size_t start = i;
    while (i < code.size() && is_word_char(code[i])) ++i;
    if (!is_libm_trig(code.substr(start, i - start))) continue;
    // What stands before the name, blanks skipped: `std::`, `::`, a member access.
    std::size_t before = start;
    while (before > 0 && (code[before - 1] == ' ' || code[before - 1] == '\t')) --before;
    const bool member = (before >= 1 && code[before - 1] == '.') ||
                        (before >= 2 && code.compare(before - 2, 2, "->") == 0);
    bool qualified_by_std = false;
    if (before >= 2 && code.compare(before - 2, 2, "::") == 0) {
      std::size_t scope = before - 2;
      while (scope > 0 && (code[scope - 1] == ' ' || code[scope - 1] == '\t')) --scope;
      qualified_by_std = scope >= 3 && code.compare(scope - 3, 3, "std") == 0 &&
                         (scope == 3 || !is_word_char(code[scope - 4]));
    }
    std::size_t after = i;
    while (after < code.size() && std::isspace(static_cast<unsigned char>(code[after]))) ++after;
    const bool called = after < code.size() && code[after] == '(';
    if (qualified_by_std || (called && !member)) {
      if (lines.empty() || lines.back() != line) lines.push_back(line);
    }
  }
  return lines;
}

struct snippet_case {
  const char *code;
  std::vector<int> lines;
};

TEST(LibmTrigScan, FindsCallsAndOnlyCalls) {
  const snippet_case cases[] = {
      {"double a = sin(x);", {1}},
      {"double a = std::cos(x);", {1}},
      {"y = 2 * ::atan2 (y, x);", {1}},
      {"float f = sinf(x);\nlong double l = cosl(x);", {1, 2}},
      {"double b = __builtin_sin(x);", {1}},
      {"auto f = std::atan2;", {1}},
      {"double s = std::sin\n(x);", {1}},
      {"x = 1;\n  if (cos(a) > 0) {}", {2}},
      {"double a = qsin(x) + qcos(y) + qatan2(y, x);", {}},
      {"double a = asin(x) + acos(x) + sinh(x) + cosh(x);", {}},
      {"double a = wave.sin(x) + wave->cos(x);", {}},
      {"bool b = a > sin(x);", {1}},
      {"int cosine = 0, sin_count = 1;", {}},
      {"// the ship's heading, std::sin(d)\nx = 1;", {}},
      {"/* sin(a)\n cos(b) */ x = sin(a);", {2}},
      {"const char *s = \"cos(x)\"; char c = '('; y = sin(x);", {1}},
      {"const char *s = \"a \\\" sin(x)\"; y = 0;", {}},
  };
  for (const snippet_case &c : cases) {
    EXPECT_EQ(libm_trig_lines(c.code), c.lines) << c.code;
  }
}

TEST(LibmTrigScan, NoSourceOfTheGameCallsIt) {
  const std::filesystem::path src = std::filesystem::path(QPATROL_SOURCE_DIR) / "src";
  ASSERT_TRUE(std::filesystem::is_directory(src)) << src;
  int files = 0;
  for (const auto &entry : std::filesystem::recursive_directory_iterator(src)) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    ++files;
    for (int line : libm_trig_lines(text.str())) {
      ADD_FAILURE() << entry.path().string() << ":" << line
                    << ": calls the C library's trigonometry; use qsin, qcos or qatan2";
    }
  }
  EXPECT_GT(files, 20) << "the scan read too few files of " << src;
}

}  // namespace
