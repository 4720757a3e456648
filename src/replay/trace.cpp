// Trace records. The byte layouts of the digests are fixed (little-endian,
// field by field, no padding), so that a build by another compiler, or another
// program altogether, gives the same digest for the same state.
#include "replay/trace.h"

#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/platform.h"
#include "world/random.h"
#include "world/state.h"

namespace {

// prime^k for runs of k zero bytes, worked out when the tool is compiled.
constexpr std::size_t ZERO_RUN_MAX = 1024;

constexpr std::array<std::uint64_t, ZERO_RUN_MAX + 1> zero_run_factors() {
  std::array<std::uint64_t, ZERO_RUN_MAX + 1> factors{};
  factors[0] = 1;
  for (std::size_t k = 1; k <= ZERO_RUN_MAX; ++k) factors[k] = factors[k - 1] * REPLAY_FNV_PRIME;
  return factors;
}

constexpr std::array<std::uint64_t, ZERO_RUN_MAX + 1> ZERO_RUN_FACTOR = zero_run_factors();

// Appends the little-endian bytes of an integer of `bytes` width.
void put_le(unsigned char *&out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) *out++ = static_cast<unsigned char>(value >> (8 * i));
}

std::uint32_t float_bits(float f) {
  std::uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}

constexpr int QU_BYTES = 10;

std::uint64_t table_digest(const qu *table) {
  unsigned char bytes[GALAXY_CELLS * QU_BYTES];
  unsigned char *out = bytes;
  for (int i = 0; i < GALAXY_CELLS; ++i) {
    put_le(out, table[i].st, 2);
    put_le(out, table[i].ba, 2);
    put_le(out, table[i].en, 2);
    put_le(out, table[i].ou, 2);
    put_le(out, table[i].mi, 2);
  }
  return replay_fnv1a(bytes, sizeof bytes);
}

// The live objects: objs kept inside the array, so that a count gone wrong
// shows in the trace instead of reading past the array.
int live_objects() {
  if (objs < 0) return 0;
  return objs > MAX_OBJS ? MAX_OBJS : objs;
}

void append(std::string &out, const char *format, ...) __attribute__((format(printf, 2, 3)));

void append(std::string &out, const char *format, ...) {
  char text[256];
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  if (n > 0) out.append(text, static_cast<std::size_t>(n) < sizeof text ? n : sizeof text - 1);
}

// %.9g reads back to the same float.
void append_float(std::string &out, float f) { append(out, "%.9g", static_cast<double>(f)); }

void append_qu(std::string &out, const qu &q) {
  append(out, "[%u,%u,%u,%u,%u]", q.st, q.ba, q.en, q.ou, q.mi);
}

}  // namespace

std::uint64_t replay_fnv1a(const void *bytes, std::size_t size, std::uint64_t hash) {
  const unsigned char *p = static_cast<const unsigned char *>(bytes);
  const unsigned char *const end = p + size;
  while (p < end) {
    if (*p != 0) {
      hash ^= *p++;
      hash *= REPLAY_FNV_PRIME;
      continue;
    }
    // Most of the screen is black: a zero byte leaves the xor as it is, so a
    // run of k zeros multiplies by prime^k, one multiplication per run.
    const unsigned char *q = p + 1;
    while (end - q >= 8) {
      std::uint64_t word;
      std::memcpy(&word, q, sizeof word);
      if (word != 0) break;
      q += 8;
    }
    while (q < end && *q == 0) ++q;
    std::size_t run = static_cast<std::size_t>(q - p);
    for (; run > ZERO_RUN_MAX; run -= ZERO_RUN_MAX) hash *= ZERO_RUN_FACTOR[ZERO_RUN_MAX];
    hash *= ZERO_RUN_FACTOR[run];
    p = q;
  }
  return hash;
}

std::uint64_t replay_objs_digest() {
  std::uint64_t hash = REPLAY_FNV_BASIS;
  const int n = live_objects();
  for (int i = 0; i < n; ++i) {
    const obj &o = sectobj[i];
    unsigned char bytes[22];
    unsigned char *out = bytes;
    put_le(out, static_cast<std::uint32_t>(o.x), 4);
    put_le(out, static_cast<std::uint32_t>(o.y), 4);
    put_le(out, float_bits(o.xmov), 4);
    put_le(out, float_bits(o.ymov), 4);
    put_le(out, static_cast<std::uint16_t>(o.otype), 2);
    put_le(out, float_bits(o.info), 4);
    hash = replay_fnv1a(bytes, sizeof bytes, hash);
  }
  return hash;
}

std::uint64_t replay_quads_digest() { return table_digest(quads); }

std::uint64_t replay_quadexp_digest() { return table_digest(quadexp); }

std::uint64_t replay_screen_digest() {
  return replay_fnv1a(platform_screen(), sizeof(platform_screen_t));
}

std::string replay_hex(std::uint64_t digest) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(digest));
  return text;
}

std::string replay_trace_record(std::int64_t frame, bool with_objects) {
  std::string out;
  out.reserve(with_objects ? 1024 + 96 * static_cast<std::size_t>(live_objects()) : 1024);
  append(out, "{\"frame\":%lld,\"tick\":%lld", static_cast<long long>(frame),
         static_cast<long long>(platform_ticks()));
  append(out, ",\"tim\":%u,\"power\":%d,\"s_shield\":%d,\"srs_range\":%d,\"lrs_range\":%d", tim,
         power, s_shield, srs_range, lrs_range);
  append(out, ",\"crew\":%d,\"dock\":%d,\"self_destruct\":%d,\"sdt\":%u,\"enemies\":%d", crew, dock,
         self_destruct, sdt, enemies);
  append(out, ",\"xqu\":%d,\"yqu\":%d", xqu, yqu);
  const struct {
    const char *name;
    float value;
  } floats[] = {{"xse", xse}, {"yse", yse},     {"xmo", xmo},
                {"ymo", ymo}, {"s_dir", s_dir}, {"s_speed", s_speed}};
  for (const auto &f : floats) {
    append(out, ",\"%s\":", f.name);
    append_float(out, f.value);
  }
  append(out, ",\"objs\":%d,\"t_recoil\":%d,\"damage\":%d,\"endprog\":%d,\"mov\":%d", objs,
         t_recoil, damage, endprog, mov);
  out += ",\"quadcons\":";
  append_qu(out, quadcons);
  append(out, ",\"draws\":%llu", static_cast<unsigned long long>(core_draws()));
  out += ",\"objs_digest\":\"" + replay_hex(replay_objs_digest()) + "\"";
  out += ",\"quads_digest\":\"" + replay_hex(replay_quads_digest()) + "\"";
  out += ",\"quadexp_digest\":\"" + replay_hex(replay_quadexp_digest()) + "\"";
  int known = 0;
  for (std::uint8_t flag : explored) known += flag != 0 ? 1 : 0;
  append(out, ",\"explored\":%d", known);
  out += ",\"screen_digest\":\"" + replay_hex(replay_screen_digest()) + "\"";
  if (with_objects) {
    out += ",\"objects\":[";
    const int n = live_objects();
    for (int i = 0; i < n; ++i) {
      const obj &o = sectobj[i];
      append(out, "%s[%d,%d,", i == 0 ? "" : ",", o.x, o.y);
      append_float(out, o.xmov);
      out += ',';
      append_float(out, o.ymov);
      append(out, ",%d,", o.otype);
      append_float(out, o.info);
      out += ']';
    }
    out += ']';
  }
  out += '}';
  return out;
}
