// Trace records of qpatrol-replay: one line of JSON per frame with the ship's
// state, the counters and digests of the object array, the galaxy tables and
// the screen, so that two runs can be compared frame by frame and the first
// frame where they part is plain to see.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// FNV-1a, 64 bits.
constexpr std::uint64_t REPLAY_FNV_BASIS = 0xcbf29ce484222325ull;
constexpr std::uint64_t REPLAY_FNV_PRIME = 0x100000001b3ull;

// Continues an FNV-1a digest `hash` over `size` bytes.
std::uint64_t replay_fnv1a(const void *bytes, std::size_t size,
                           std::uint64_t hash = REPLAY_FNV_BASIS);

// The digests of the record, each over little-endian bytes:
// the live objects, 22 bytes each (x, y int32; xmov, ymov float; otype int16; info float);
std::uint64_t replay_objs_digest();
// the 625 records of quads, then of quadexp, 10 bytes each (st, ba, en, ou, mi uint16);
std::uint64_t replay_quads_digest();
std::uint64_t replay_quadexp_digest();
// the 307200 colour indices of the screen, row by row from the top left.
std::uint64_t replay_screen_digest();

// A digest as 16 lower-case hex digits.
std::string replay_hex(std::uint64_t digest);

// The record of the frame just finished, without the line end: `frame` is the
// number of frames completed before it. With `with_objects` the live objects
// follow the digests.
std::string replay_trace_record(std::int64_t frame, bool with_objects);
