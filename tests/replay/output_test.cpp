// The tool's output files: a new or old regular file appears only whole, a
// failed or abandoned write leaves the old file as it was, links and devices
// are never replaced or removed, every failure says why; and the check that
// tells when two of the tool's files are one file.
#include "replay/output.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Gives each test a folder of its own, named after the process and the test so that parallel runs
// do not collide. As nothing else writes there, names() can show a temporary file that was left
// behind.
class OutputFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::path(::testing::TempDir()) /
          ("qpatrol_output_" + std::to_string(getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A process id can come round again, so a folder left by an earlier run is cleared first.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    std::error_code ec;
    // EveryRefusalSaysWhy takes the write permission off the folder, and without it the entries
    // could not be removed. The error codes keep a failed clean-up from throwing.
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir, ec);
  }

  std::string at(const char *name) const { return (dir / name).string(); }

  // A file that cannot be opened reads as an empty string, so a missing file fails a comparison
  // with expected text just as an empty one does.
  static std::string contents(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // The stream is a temporary that closes at the end of the statement, so the text is in the file
  // when this returns.
  static void put(const std::string &path, const std::string &text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  // The names in the folder, sorted.
  std::vector<std::string> names() const {
    std::vector<std::string> found;
    for (const auto &entry : fs::directory_iterator(dir)) {
      found.push_back(entry.path().filename().string());
    }
    // A directory iterator gives its entries in no specified order; sorting lets the tests compare
    // against a fixed list.
    std::sort(found.begin(), found.end());
    return found;
  }
  // Permission bits do not stop root, so the refusals that depend on them cannot be provoked then.
  static bool root() { return geteuid() == 0; }

  fs::path dir;
};

using names_t = std::vector<std::string>;

TEST_F(OutputFile, ANewFileAppearsOnlyWholeWhenCommitted) {
  const std::string path = at("trace.jsonl");
  replay_output out;
  std::string what;
  ASSERT_TRUE(out.open(path, &what)) << what;
  out.write("frame 0\n", 8);
  out.write("frame 1\n", 8);
  EXPECT_FALSE(fs::exists(path)) << "half a file is never seen under its name";
  ASSERT_TRUE(out.commit(&what)) << what;
  EXPECT_EQ(contents(path), "frame 0\nframe 1\n");
  EXPECT_EQ(names(), names_t{"trace.jsonl"}) << "no temporary file is left";
}

TEST_F(OutputFile, AnOldFileIsReplacedAtTheCommitAndKeepsItsPermissions) {
  const std::string path = at("shot.png");
  put(path, "old picture");
  // With the common umask of 022 a newly created file would usually get 0644, so 0640 shows that
  // the mode was carried over from the old file.
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  replay_output out;
  std::string what;
  ASSERT_TRUE(out.open(path, &what)) << what;
  out.write("new", 3);
  EXPECT_EQ(contents(path), "old picture");
  ASSERT_TRUE(out.commit(&what)) << what;
  EXPECT_EQ(contents(path), "new");
  struct stat info;
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  // The mask drops the file type, which st_mode holds in the same number.
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(names(), names_t{"shot.png"});
}

// Covers both ways of giving up: an explicit abandon(), after which the same object can be opened
// again, and destruction without a commit. The inner block ends the object's life before the last
// two checks.
TEST_F(OutputFile, AnAbandonedFileLeavesTheOldOneAsItWas) {
  const std::string path = at("shot.png");
  put(path, "old picture");
  {
    replay_output out;
    std::string what;
    ASSERT_TRUE(out.open(path, &what)) << what;
    out.write("half", 4);
    out.abandon();
    EXPECT_EQ(contents(path), "old picture");
    EXPECT_EQ(names(), names_t{"shot.png"});
    ASSERT_TRUE(out.open(path, &what)) << what;
    out.write("half again", 10);
  }  // never committed: given up when it goes
  EXPECT_EQ(contents(path), "old picture");
  EXPECT_EQ(names(), names_t{"shot.png"});
}

TEST_F(OutputFile, LinksAreFollowedAndKept) {
  put(at("target"), "old");
  // The link texts are relative, so they count from the folder of the link and not from the
  // current directory of the test.
  fs::create_symlink("target", at("link"));
  fs::create_symlink("missing", at("dangling"));
  std::string what;
  const std::string text = "whole";
  ASSERT_TRUE(replay_write_file(at("link"), text.data(), text.size(), &what)) << what;
  ASSERT_TRUE(replay_write_file(at("dangling"), text.data(), text.size(), &what)) << what;
  EXPECT_TRUE(fs::is_symlink(at("link")));
  EXPECT_TRUE(fs::is_symlink(at("dangling")));
  EXPECT_EQ(fs::read_symlink(at("link")), "target");
  EXPECT_EQ(contents(at("target")), "whole");
  EXPECT_EQ(contents(at("missing")), "whole") << "a dangling link names the file it creates";
  EXPECT_EQ(names(), (names_t{"dangling", "link", "missing", "target"}));
}

TEST_F(OutputFile, ADeviceIsWrittenInPlaceAndItsFailureReportedWithItsOwnReason) {
  std::string what;
  ASSERT_TRUE(replay_write_file("/dev/null", "x", 1, &what)) << what;
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  if (!fs::is_character_file("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  // /dev/full fails each write with ENOSPC. It is reached through a link in the test's folder, so
  // the message must give the link's name, the one the caller used.
  fs::create_symlink("/dev/full", at("full"));
  replay_output out;
  ASSERT_TRUE(out.open(at("full"), &what)) << what;
  // More than a usual stdio buffer holds, so the device can refuse the data during the write,
  // before the commit that reports it.
  const std::string record(100000, 'r');
  out.write(record.data(), record.size());
  // Something else fails afterwards: the report still gives the write's own reason.
  EXPECT_EQ(std::fopen(at("none/such").c_str(), "rb"), nullptr);
  // errno now holds ENOENT. A commit that looked at errno only when building its message would say
  // "No such file or directory", so the reason has to be kept from the moment of the failure.
  EXPECT_EQ(errno, ENOENT);
  EXPECT_FALSE(out.commit(&what));
  EXPECT_EQ(what, "cannot write " + at("full") + ": No space left on device");
  EXPECT_TRUE(fs::is_symlink(at("full")));
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

TEST_F(OutputFile, APipeBehindALinkIsWrittenAsItIs) {
  // /dev/fd/N (and /dev/stdout) are links to "pipe:[...]", which names no file.
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  const std::string path = "/dev/fd/" + std::to_string(ends[1]);
  std::string what;
  // Nobody reads yet, but eight bytes fit in the pipe's buffer, so the write does not block.
  ASSERT_TRUE(replay_write_file(path, "through\n", 8, &what)) << what;
  close(ends[1]);
  // Zeroed and longer than the text, so the eight bytes read are followed by the terminator that
  // the string comparison needs.
  char got[16] = {};
  EXPECT_EQ(read(ends[0], got, sizeof got), 8);
  EXPECT_STREQ(got, "through\n");
  close(ends[0]);
}

// One object serves for all the attempts, so a refused open must leave it fit for the next.
TEST_F(OutputFile, EveryRefusalSaysWhy) {
  std::string what;
  replay_output out;
  EXPECT_FALSE(out.open(at("none/trace"), &what));
  EXPECT_EQ(what, "cannot write " + at("none/trace") + ": No such file or directory");
  EXPECT_FALSE(out.open(dir.string(), &what));
  EXPECT_EQ(what, "cannot write " + dir.string() + ": Is a directory");
  // The name is shown with its control bytes escaped.
  EXPECT_FALSE(out.open(at("none/a\nb"), &what));
  EXPECT_EQ(what, "cannot write " + at("none/a\\x0ab") + ": No such file or directory");
  if (root()) GTEST_SKIP() << "root may write anywhere";
  put(at("locked"), "kept");
  // The folder is still writable, so renaming a new file over this one would succeed. The refusal
  // has to come from the old file's own mode.
  ASSERT_EQ(chmod(at("locked").c_str(), 0444), 0);
  EXPECT_FALSE(out.open(at("locked"), &what));
  EXPECT_EQ(what, "cannot write " + at("locked") + ": Permission denied");
  EXPECT_EQ(contents(at("locked")), "kept");
  // Creating a file needs write permission on its folder; TearDown gives it back.
  fs::permissions(dir, fs::perms::owner_write, fs::perm_options::remove);
  EXPECT_FALSE(out.open(at("new"), &what));
  EXPECT_EQ(what, "cannot write " + at("new") + ": Permission denied");
}

TEST_F(OutputFile, TwoNamesOfOneFileAreTheSameFile) {
  put(at("k"), "5 t\n");
  fs::create_directory(at("sub"));
  fs::create_symlink("k", at("link"));
  // A hard link is a second name of equal standing, which resolving the path does not reveal; the
  // files themselves have to be compared.
  fs::create_hard_link(at("k"), at("hard"));
  // The same contents as "k" in a different file, so equal bytes must not count as the same file.
  put(at("other"), "5 t\n");
  const struct {
    std::string a, b;
    bool same;
  } cases[] = {
      {at("k"), at("k"), true},
      {at("k"), at("sub/../k"), true},
      {at("k"), (dir / "." / "k").string(), true},
      {at("k"), at("link"), true},
      {at("k"), at("hard"), true},
      {at("k"), at("other"), false},
      {at("new"), at("new"), true},
      {at("new"), at("sub/../new"), true},
      {at("new"), at("sub/new"), false},
      {at("new"), at("k"), false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.a + " | " + c.b);
    // Asked in both orders, because the answer must not depend on which file is named first. The
    // number beside the name is the descriptor that "-" stands for, and -1 goes with an ordinary
    // path.
    EXPECT_EQ(replay_same_file({c.a, -1}, {c.b, -1}), c.same);
    EXPECT_EQ(replay_same_file({c.b, -1}, {c.a, -1}), c.same);
  }
  // A relative name and an absolute one.
  const fs::path here = fs::current_path();
  // The current directory belongs to the whole process, so it is put back below. The checks
  // between are EXPECTs, which carry on after a failure and so reach that line.
  fs::current_path(dir);
  EXPECT_TRUE(replay_same_file({"k", -1}, {at("k"), -1}));
  EXPECT_TRUE(replay_same_file({"./new", -1}, {at("new"), -1}));
  fs::current_path(here);
}

TEST_F(OutputFile, AStandardStreamIsAFileOnlyWhereItIsARegularFile) {
  put(at("k"), "5 t\n");
  std::FILE *keys = std::fopen(at("k").c_str(), "rb");
  ASSERT_NE(keys, nullptr);
  // Keeps the real standard input while descriptor 0 is pointed at the file, so that it can be
  // restored for the tests that follow.
  const int saved = dup(0);
  ASSERT_GE(saved, 0);
  ASSERT_EQ(dup2(fileno(keys), 0), 0);
  EXPECT_TRUE(replay_same_file({"-", 0}, {at("k"), -1}));
  EXPECT_TRUE(replay_same_file({at("k"), -1}, {"-", 0}));
  EXPECT_FALSE(replay_same_file({"-", 0}, {at("other"), -1}));
  ASSERT_EQ(dup2(saved, 0), 0);
  close(saved);
  std::fclose(keys);
  // A pipe is no file of its own.
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  // On Linux both ends of a pipe report the same device and inode, so comparing those alone would
  // call them one file.
  EXPECT_FALSE(replay_same_file({"-", ends[0]}, {"-", ends[1]}));
  close(ends[0]);
  close(ends[1]);
}

}  // namespace
