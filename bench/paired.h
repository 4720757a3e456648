// Benchmarks that come in pairs: each piece of work measured twice (ours
// beside SDL's, a frame beside its floor). After Google Benchmark's usual
// table, the run prints one line per pair with both times and the second's
// time over the first's.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <span>
#include <string>
#include <vector>

struct bench_pair {
  const char *label;
  const char *first;
  void (*first_fn)(benchmark::State &);
  const char *second;
  void (*second_fn)(benchmark::State &);
};

// Column headings of the ratio table.
struct bench_pair_columns {
  const char *label, *first, *second, *ratio;
};

// The console table as usual, and the times kept for the ratios.
class bench_pair_reporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run> &runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run &run : runs) {
      if (run.error_occurred) continue;
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "mean") continue;
      times[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
  }

  void print_ratios(std::span<const bench_pair> pairs, const bench_pair_columns &columns) const {
    std::printf("\n%-32s %14s %14s %12s\n", columns.label, columns.first, columns.second,
                columns.ratio);
    for (const bench_pair &p : pairs) {
      const auto first = times.find(p.first);
      const auto second = times.find(p.second);
      if (first == times.end() || second == times.end()) continue;
      std::printf("%-32s %14.1f %14.1f %12.2f\n", p.label, first->second, second->second,
                  second->second / first->second);
    }
  }

 private:
  std::map<std::string, double> times;
};

// Registers every benchmark of the pairs once, runs those that the command
// line selects and prints the ratios. The body of main. With
// QPATROL_BENCH_ITERATIONS=N in the environment each benchmark runs exactly
// N iterations, once: for counting instructions under callgrind.
inline int bench_pairs_main(int argc, char **argv, std::span<const bench_pair> pairs,
                            const bench_pair_columns &columns) {
  const char *fixed = std::getenv("QPATROL_BENCH_ITERATIONS");
  const long iterations = fixed != nullptr ? std::atol(fixed) : 0;
  std::map<std::string, bool> registered;
  auto add = [&](const char *name, void (*fn)(benchmark::State &)) {
    if (registered[name]) return;
    registered[name] = true;
    benchmark::internal::Benchmark *b = benchmark::RegisterBenchmark(name, fn);
    if (iterations > 0) b->Iterations(iterations);
  };
  for (const bench_pair &p : pairs) {
    add(p.first, p.first_fn);
    add(p.second, p.second_fn);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  bench_pair_reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.print_ratios(pairs, columns);
  benchmark::Shutdown();
  return 0;
}
