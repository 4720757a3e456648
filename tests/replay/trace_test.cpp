// Trace records: the FNV-1a digest, the byte layouts the digests are taken
// over, the order and spelling of the record's fields, and floats that read
// back to the very same value.
#include "replay/trace.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "support/world.h"

namespace {

// FNV-1a worked another way: the prime is 2^40 + 0x1b3, so the product is a
// shift plus a small multiple, and the digest never calls the code under test.
std::uint64_t reference_fnv1a(const std::vector<unsigned char> &bytes) {
  // The start value, which is also the digest of no bytes at all.
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (unsigned char b : bytes) {
    // The byte goes in before the multiplication; the other order would be FNV-1, which gives
    // different digests.
    h ^= b;
    // Both terms wrap modulo 2^64, as the full product would, so the bits shifted out are ones the
    // product loses too.
    h = (h << 40) + h * 0x1b3ull;
  }
  return h;
}

// The conversion to unsigned char matters for bytes of 128 and up: a negative char would be
// sign-extended in the XOR and change the upper bits of the digest.
std::vector<unsigned char> bytes_of(const std::string &s) { return {s.begin(), s.end()}; }

// The reference is checked against the same vectors as the real digest, which is what lets the
// later tests use it for their expected values.
TEST(TraceDigest, Fnv1aMatchesThePublishedVectors) {
  // The FNV authors' own test values for 64-bit FNV-1a.
  const struct {
    const char *text;
    std::uint64_t digest;
  } vectors[] = {
      {"", 0xcbf29ce484222325ull}, {"a", 0xaf63dc4c8601ec8cull}, {"foobar", 0x85944171f73967e8ull}};
  for (const auto &v : vectors) {
    SCOPED_TRACE(v.text);
    EXPECT_EQ(replay_fnv1a(v.text, std::strlen(v.text)), v.digest);
    EXPECT_EQ(reference_fnv1a(bytes_of(v.text)), v.digest);
  }
}

TEST(TraceDigest, Fnv1aAgreesWithAnIndependentComputation) {
  std::vector<unsigned char> all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<unsigned char>(b));
  // A zero byte leaves the XOR without effect but still multiplies, so {0} and {0, 0} must differ
  // from each other and from empty input. Bytes of 0x80 and above catch signed reads.
  const std::vector<std::vector<unsigned char>> inputs = {
      {0}, {0, 0}, {0xff}, {0x80, 0x01}, all, bytes_of("ENEMIES LEFT-   51")};
  for (const auto &input : inputs) {
    SCOPED_TRACE(input.size());
    EXPECT_EQ(replay_fnv1a(input.data(), input.size()), reference_fnv1a(input));
  }
  // Runs of zero bytes of every length up to past the longest run worked in
  // one step, alone, between other bytes and at either end.
  for (std::size_t run :
       {1u, 2u, 7u, 8u, 9u, 15u, 16u, 17u, 1023u, 1024u, 1025u, 2048u, 2049u, 5000u, 307200u}) {
    SCOPED_TRACE(run);
    std::vector<unsigned char> zeros(run, 0);
    EXPECT_EQ(replay_fnv1a(zeros.data(), zeros.size()), reference_fnv1a(zeros));
    // One run follows a 9 and ends at the 15, the other reaches the end of the input. The single
    // zero between 3 and 9 is a run too short to gain from any shortcut.
    std::vector<unsigned char> mixed = {3, 0, 9};
    mixed.insert(mixed.end(), zeros.begin(), zeros.end());
    mixed.push_back(15);
    mixed.insert(mixed.end(), zeros.begin(), zeros.end());
    EXPECT_EQ(replay_fnv1a(mixed.data(), mixed.size()), reference_fnv1a(mixed));
  }
  // A digest continued over a second piece equals the digest of the whole.
  const std::uint64_t first = replay_fnv1a(all.data(), 100);
  // The third argument is the digest to go on from: 100 bytes, then the other 156 of the 256.
  EXPECT_EQ(replay_fnv1a(all.data() + 100, 156, first), reference_fnv1a(all));
}

// Leading zeros are kept, so 0xABC gives thirteen zeros and then "abc", and every digest in a
// record has the same width.
TEST(TraceDigest, HexIsSixteenLowerCaseDigits) {
  EXPECT_EQ(replay_hex(0), "0000000000000000");
  EXPECT_EQ(replay_hex(0xcbf29ce484222325ull), "cbf29ce484222325");
  EXPECT_EQ(replay_hex(0xABCull), "0000000000000abc");
  EXPECT_EQ(replay_hex(~0ull), "ffffffffffffffff");
}

// The tests set the game's globals directly and name only a few elements, so they depend on the
// fixture starting them with all other elements at zero.
class TraceLayout : public WorldTest {};

// The 22 bytes are 4 each for x, y, xmov and ymov, 2 for otype and 4 for info, with no gap
// between. Hashing the struct's memory as it stands could take in padding bytes and the machine's
// own byte order.
TEST_F(TraceLayout, ObjectsAreTwentyTwoLittleEndianBytesEach) {
  objs = 2;
  sectobj[0] = {0x01020304, -2, 1.0f, -0.5f, OTYPE_ENEMY, 100.0f};
  sectobj[1] = {100000, 0, 0.0f, 0.1f, OTYPE_TORPEDO, 0.0f};
  sectobj[2] = {7, 7, 7.0f, 7.0f, OTYPE_PLANET, 7.0f};  // beyond objs: not counted
  const std::vector<unsigned char> expected = {
      // x 0x01020304, y -2, xmov 1.0 (0x3f800000), ymov -0.5 (0xbf000000), otype 12, info 100
      0x04, 0x03, 0x02, 0x01, 0xfe, 0xff, 0xff, 0xff, 0x00, 0x00, 0x80, 0x3f, 0x00, 0x00, 0x00,
      0xbf, 0x0c, 0x00, 0x00, 0x00, 0xc8, 0x42,
      // x 100000 (0x186a0), y 0, xmov 0, ymov 0.1f (0x3dcccccd), otype 99, info 0
      0xa0, 0x86, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xcd, 0xcc, 0xcc,
      0x3d, 0x63, 0x00, 0x00, 0x00, 0x00, 0x00};
  // The expected bytes are written by hand and hashed by the reference, so a mismatch points to
  // the layout or the digest code and not to a shared helper.
  EXPECT_EQ(replay_objs_digest(), reference_fnv1a(expected));
}

// The count is held to 0..1000 before any element is read: -5 hashes nothing and gives the start
// value, and 1200 hashes 1000 records.
TEST_F(TraceLayout, ObjectCountOutsideTheArrayReadsOnlyTheArray) {
  objs = 0;
  EXPECT_EQ(replay_objs_digest(), 0xcbf29ce484222325ull);
  objs = -5;
  EXPECT_EQ(replay_objs_digest(), 0xcbf29ce484222325ull);
  // Every element holds the start value (all zero): 1000 records of 22 zero bytes.
  objs = 1200;
  EXPECT_EQ(replay_objs_digest(), reference_fnv1a(std::vector<unsigned char>(22 * 1000, 0)));
}

// There are 625 quadrants of five 16-bit counts, low byte first, so each table is 6250 bytes. In
// quadrant 624, mi is the fifth count, at 624 * 10 + 8 = 6248, and 0xabcd is stored as cd, ab. In
// quadrant 26, en is the third, at 264.
TEST_F(TraceLayout, GalaxyTablesAreTenBytesPerQuadrant) {
  quads[0] = {1, 2, 3, 0, 0x0320};
  quads[624].mi = 0xabcd;
  quadexp[26].en = 4;
  std::vector<unsigned char> q(6250, 0);
  q[0] = 1;
  q[2] = 2;
  q[4] = 3;
  q[8] = 0x20;
  q[9] = 0x03;
  q[6248] = 0xcd;
  q[6249] = 0xab;
  std::vector<unsigned char> e(6250, 0);
  e[26 * 10 + 4] = 4;
  EXPECT_EQ(replay_quads_digest(), reference_fnv1a(q));
  EXPECT_EQ(replay_quadexp_digest(), reference_fnv1a(e));
}

// Pixel (x, y) is byte y * 640 + x, so (0, 1) lands at 640 and (639, 479) at 307199, the last
// byte. A column-by-column walk would put the 12 at byte 1 instead.
TEST_F(TraceLayout, ScreenIsOneByteperPixelRowByRow) {
  putpixel(0, 0, 15);
  putpixel(1, 0, 19);  // stored as its low four bits, 3
  putpixel(0, 1, 12);
  putpixel(639, 479, 9);
  std::vector<unsigned char> s(640 * 480, 0);
  s[0] = 15;
  s[1] = 3;
  s[640] = 12;
  s[640 * 480 - 1] = 9;
  EXPECT_EQ(replay_screen_digest(), reference_fnv1a(s));
}

class TraceRecord : public WorldTest {};

// The fields of a record, in their order: every "name": in the text.
std::vector<std::string> field_names(const std::string &record) {
  std::vector<std::string> names;
  for (std::size_t at = record.find('"'); at != std::string::npos;) {
    const std::size_t end = record.find('"', at + 1);
    // A quote without a partner ends the scan.
    if (end == std::string::npos) break;
    // The colon tells a name from a quoted value: the digests are strings too, but a comma or the
    // closing brace follows them.
    if (end + 1 < record.size() && record[end + 1] == ':') {
      names.push_back(record.substr(at + 1, end - at - 1));
    }
    // The search goes on after the closing quote, which keeps opening and closing quotes paired.
    at = record.find('"', end + 1);
  }
  return names;
}

// A field added to the record, moved or renamed must be changed here and in the head or tail text
// of the test below.
const std::vector<std::string> RECORD_FIELDS = {
    "frame",     "tick",         "tim",   "power",         "s_shield",     "srs_range",
    "lrs_range", "crew",         "dock",  "self_destruct", "sdt",          "enemies",
    "xqu",       "yqu",          "xse",   "yse",           "xmo",          "ymo",
    "s_dir",     "s_speed",      "objs",  "t_recoil",      "damage",       "endprog",
    "mov",       "quadcons",     "draws", "objs_digest",   "quads_digest", "quadexp_digest",
    "explored",  "screen_digest"};

TEST_F(TraceRecord, FieldsComeInTheirOrderWithTheirValues) {
  tim = 7;
  power = -3;
  s_shield = 9999;
  srs_range = 48;
  lrs_range = 0;
  crew = 500;
  dock = 1;
  self_destruct = 1;
  sdt = 255;
  enemies = 51;
  xqu = -1;
  yqu = 25;
  // Floats are written with up to nine significant digits, which is enough to tell any two floats
  // apart; 0.1f therefore shows as 0.100000001 while 250 stays short.
  xse = 0.1f;
  yse = 250.0f;
  xmo = -1.5e-6f;
  // Negative zero keeps its sign and is written as -0.
  ymo = -0.0f;
  s_dir = 18655.0f;
  s_speed = 3.0f;
  objs = 1;
  sectobj[0] = {50000, 50000, 0.0f, 0.0f, OTYPE_STAR, 10000.0f};
  t_recoil = 10;
  damage = 123;
  endprog = 1;
  mov = 2;
  quadcons = {13, 1, 2, 0, 800};
  explored[0] = 1;
  explored[300] = 1;
  explored[624] = 7;  // any non-zero flag counts
  // The three core_rand calls give draws 3; seeding adds none.
  core_srand(1);
  core_rand();
  core_rand();
  core_rand();
  // The two key polls give tick 2, while the frame number, 41, is simply the argument passed in.
  inkey();
  inkey();
  const std::string record = replay_trace_record(41, false);
  const std::string head =
      "{\"frame\":41,\"tick\":2,\"tim\":7,\"power\":-3,\"s_shield\":9999,\"srs_range\":48,"
      "\"lrs_range\":0,\"crew\":500,\"dock\":1,\"self_destruct\":1,\"sdt\":255,\"enemies\":51,"
      "\"xqu\":-1,\"yqu\":25,\"xse\":0.100000001,\"yse\":250,\"xmo\":-1.50000005e-06,"
      "\"ymo\":-0,\"s_dir\":18655,\"s_speed\":3,\"objs\":1,\"t_recoil\":10,\"damage\":123,"
      "\"endprog\":1,\"mov\":2,\"quadcons\":[13,1,2,0,800],\"draws\":3,";
  EXPECT_EQ(record.substr(0, head.size()), head);
  EXPECT_EQ(field_names(record), RECORD_FIELDS);
  // The digests are computed here from the same state, so this checks that each one stands under
  // its own name; their values are tested above. The explored field counts flags, so 1, 1 and 7
  // give 3 and not 9.
  const std::string tail = ",\"objs_digest\":\"" + replay_hex(replay_objs_digest()) +
                           "\",\"quads_digest\":\"" + replay_hex(replay_quads_digest()) +
                           "\",\"quadexp_digest\":\"" + replay_hex(replay_quadexp_digest()) +
                           "\",\"explored\":3,\"screen_digest\":\"" +
                           replay_hex(replay_screen_digest()) + "\"}";
  ASSERT_GE(record.size(), tail.size());
  // Head and tail share the comma after draws, and the list of names has already ruled out another
  // field between them.
  EXPECT_EQ(record.substr(record.size() - tail.size()), tail);
  // A record holds no line end, so each can be written as one line.
  EXPECT_EQ(record.find('\n'), std::string::npos);
}

TEST_F(TraceRecord, ObjectsFollowTheDigestsWhenAskedFor) {
  objs = 2;
  sectobj[0] = {50000, 50000, 0.0f, 0.0f, OTYPE_STAR, 10000.0f};
  sectobj[1] = {-25, 100001, 0.1f, -2.5f, OTYPE_ENEMY, 99.5f};
  const std::string plain = replay_trace_record(0, false);
  // Nothing in the world changes between the two calls, so the records may differ only by the
  // object list.
  const std::string with = replay_trace_record(0, true);
  std::vector<std::string> fields = RECORD_FIELDS;
  fields.push_back("objects");
  EXPECT_EQ(field_names(with), fields);
  const std::string objects =
      ",\"objects\":[[50000,50000,0,0,1,10000],[-25,100001,0.100000001,-2.5,12,99.5]]}";
  ASSERT_GT(with.size(), objects.size());
  EXPECT_EQ(with.substr(with.size() - objects.size()), objects);
  // The last character of the plain record is its closing brace; everything before it must be the
  // same, because the list goes in just ahead of that brace.
  EXPECT_EQ(with.substr(0, plain.size() - 1), plain.substr(0, plain.size() - 1));
  objs = 0;
  const std::string none = replay_trace_record(0, true);
  // The number 14 is the length of the text compared. With no objects the field stays, as an empty
  // array.
  EXPECT_EQ(none.substr(none.size() - 14), ",\"objects\":[]}");
}

TEST_F(TraceRecord, FloatsReadBackBitForBit) {
  // The values reach from the smallest subnormal, 1.0e-45f, and the smallest normal float to near
  // the largest. 16777217 is 2^24 + 1, which a float cannot hold, so v is already 16777216 before
  // it is written.
  const float values[] = {0.1f,        -1.5e-6f,    0.09817476875f, 1.0e-45f,        3.4e38f,
                          123456.789f, 999.999939f, -18655.25f,     1.17549435e-38f, 16777217.0f};
  for (float v : values) {
    SCOPED_TRACE(v);
    xse = v;
    const std::string record = replay_trace_record(0, false);
    // Six characters are skipped: the quoted name and its colon.
    const std::size_t at = record.find("\"xse\":") + 6;
    const std::size_t end = record.find(',', at);
    const float back = std::strtof(record.substr(at, end - at).c_str(), nullptr);
    // Comparing the bytes is stricter than ==, which takes 0 and -0 as equal.
    EXPECT_EQ(std::memcmp(&back, &v, sizeof v), 0) << record.substr(at, end - at);
  }
}

}  // namespace
