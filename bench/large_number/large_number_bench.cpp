// The HUD's display path and LargeNumber's sum and difference, each beside GMP doing the same
// work, with heap allocations per iteration counted for both.
#include <benchmark/benchmark.h>
#include <gmp.h>

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "allocation_count.h"
#include "large_number/count_display.h"
#include "large_number/large_number.h"

namespace {

// Reports allocations per iteration of the timed loop.
class AllocationCounter {
 public:
  AllocationCounter() : start_(pitfolk::bench::AllocationCount()) {}
  void Report(benchmark::State& state) const {
    state.counters["allocs_per_iter"] =
        benchmark::Counter(static_cast<double>(pitfolk::bench::AllocationCount() - start_) /
                           static_cast<double>(state.iterations()));
  }

 private:
  std::size_t start_;
};

constexpr std::size_t kValues = 1024;  // cycled, so branches see varied data
constexpr uint64_t kRandomStart = 0x2545f4914f6cdd1dULL;

// Counts with exactly `digits` decimal digits (the last bucket runs up to 2^64 - 1).
std::vector<uint64_t> CountsWithDigits(int digits) {
  std::mt19937_64 rng(kRandomStart + static_cast<uint64_t>(digits));
  uint64_t lo = 1;
  for (int i = 1; i < digits; ++i) {
    lo *= 10;
  }
  const uint64_t hi = digits >= 20 ? UINT64_MAX : lo * 10 - 1;
  std::uniform_int_distribution<uint64_t> pick(digits == 1 ? 0 : lo, hi);
  std::vector<uint64_t> counts(kValues);
  for (uint64_t& c : counts) {
    c = pick(rng);
  }
  return counts;
}

// The HUD's work per credit: count to label text through the display rule.
void BM_DisplayRule(benchmark::State& state) {
  const std::vector<uint64_t> counts = CountsWithDigits(static_cast<int>(state.range(0)));
  pitfolk::LargeNumber ln;
  std::string label;
  label.reserve(32);
  std::size_t i = 0;
  AllocationCounter allocations;
  for (auto _ : state) {
    pitfolk::CountDisplay::Show(counts[i++ % kValues], label, ln, 9999, 2);
    benchmark::DoNotOptimize(label.data());
    benchmark::ClobberMemory();
  }
  allocations.Report(state);
}

// The rule done the long way, through decimal text and a parsed temporary: the reference our
// path replaces, and proof that the counter sees allocations.
void BM_DisplayRuleByText(benchmark::State& state) {
  const std::vector<uint64_t> counts = CountsWithDigits(static_cast<int>(state.range(0)));
  pitfolk::LargeNumber ln;
  std::string label;
  label.reserve(32);
  std::size_t i = 0;
  AllocationCounter allocations;
  for (auto _ : state) {
    const uint64_t count = counts[i++ % kValues];
    label = std::to_string(count);
    if (count > 9999) {
      ln.Assign(pitfolk::LargeNumber::StringToLargeNumber(label));
      label = ln.LargeNumberToShortString(2);
    }
    benchmark::DoNotOptimize(label.data());
    benchmark::ClobberMemory();
  }
  allocations.Report(state);
}

// GMP's conversion alone: set from the count, decimal text into a ready buffer.
void BM_GmpSetUiGetStr(benchmark::State& state) {
  const std::vector<uint64_t> counts = CountsWithDigits(static_cast<int>(state.range(0)));
  mpz_t z;
  mpz_init2(z, 64);
  char buf[32];
  std::size_t i = 0;
  AllocationCounter allocations;
  for (auto _ : state) {
    mpz_set_ui(z, counts[i++ % kValues]);
    mpz_get_str(buf, 10, z);
    benchmark::DoNotOptimize(buf);
    benchmark::ClobberMemory();
  }
  allocations.Report(state);
  mpz_clear(z);
}

// The standard library's plain decimal text, the floor any display path stands on.
void BM_ToChars(benchmark::State& state) {
  const std::vector<uint64_t> counts = CountsWithDigits(static_cast<int>(state.range(0)));
  char buf[32];
  std::size_t i = 0;
  AllocationCounter allocations;
  for (auto _ : state) {
    const auto end = std::to_chars(buf, buf + sizeof buf, counts[i++ % kValues]).ptr;
    benchmark::DoNotOptimize(end);
    benchmark::DoNotOptimize(buf);
    benchmark::ClobberMemory();
  }
  allocations.Report(state);
}

// Random values of exactly `groups` base-1000 groups, as text.
std::vector<std::string> TextsWithGroups(int groups, uint64_t salt) {
  std::mt19937_64 rng(kRandomStart ^ salt ^ static_cast<uint64_t>(groups));
  std::uniform_int_distribution<int> digit(0, 9);
  std::vector<std::string> texts(kValues);
  for (std::string& t : texts) {
    t.assign(static_cast<std::size_t>(groups) * 3, '0');
    for (char& c : t) {
      c = static_cast<char>('0' + digit(rng));
    }
    t[0] = static_cast<char>('1' + digit(rng) % 9);
  }
  return texts;
}

struct Operands {
  std::vector<pitfolk::LargeNumber> a, b;
  std::vector<mpz_t> za, zb;

  // b below a, both of the given group count (b's top digit is kept smaller).
  explicit Operands(int groups) : za(kValues), zb(kValues) {
    std::vector<std::string> ta = TextsWithGroups(groups, 1), tb = TextsWithGroups(groups, 2);
    for (std::size_t i = 0; i < kValues; ++i) {
      ta[i][0] = static_cast<char>('5' + (ta[i][0] - '1') % 5);
      tb[i][0] = static_cast<char>('1' + (tb[i][0] - '1') % 4);
      a.push_back(pitfolk::LargeNumber::StringToLargeNumber(ta[i]));
      b.push_back(pitfolk::LargeNumber::StringToLargeNumber(tb[i]));
      mpz_init_set_str(za[i], ta[i].c_str(), 10);
      mpz_init_set_str(zb[i], tb[i].c_str(), 10);
    }
  }
  ~Operands() {
    for (std::size_t i = 0; i < kValues; ++i) {
      mpz_clear(za[i]);
      mpz_clear(zb[i]);
    }
  }
  Operands(const Operands&) = delete;
  Operands& operator=(const Operands&) = delete;
};

// Ours mutates its number, so each step first copies the left operand in (as Assign).
void BM_AssignOnly(benchmark::State& state) {
  Operands ops(static_cast<int>(state.range(0)));
  pitfolk::LargeNumber r;
  std::size_t i = 0;
  for (auto _ : state) {
    r.Assign(ops.a[i++ % kValues]);
    benchmark::DoNotOptimize(r.number.data());
    benchmark::ClobberMemory();
  }
}

// r = a op b over the operand table, ours: `op` works on r in place.
template <typename Op>
void OursBinary(benchmark::State& state, Op op) {
  Operands ops(static_cast<int>(state.range(0)));
  pitfolk::LargeNumber r;
  std::size_t i = 0;
  AllocationCounter allocations;
  for (auto _ : state) {
    const std::size_t k = i++ % kValues;
    r.Assign(ops.a[k]);
    op(r, ops.b[k]);
    benchmark::DoNotOptimize(r.number.data());
    benchmark::ClobberMemory();
  }
  allocations.Report(state);
}

// The same with GMP's r = a op b.
void GmpBinary(benchmark::State& state, void (*op)(mpz_ptr, mpz_srcptr, mpz_srcptr)) {
  Operands ops(static_cast<int>(state.range(0)));
  mpz_t r;
  mpz_init2(r, 512);
  std::size_t i = 0;
  AllocationCounter allocations;
  for (auto _ : state) {
    const std::size_t k = i++ % kValues;
    op(r, ops.za[k], ops.zb[k]);
    benchmark::DoNotOptimize(r);
    benchmark::ClobberMemory();
  }
  allocations.Report(state);
  mpz_clear(r);
}

void BM_AddLargeNumber(benchmark::State& state) {
  OursBinary(state,
             [](pitfolk::LargeNumber& r, const pitfolk::LargeNumber& b) { r.AddLargeNumber(b); });
}
void BM_GmpAdd(benchmark::State& state) {
  GmpBinary(state, mpz_add);
}
void BM_SubLargeNumber(benchmark::State& state) {
  OursBinary(state,
             [](pitfolk::LargeNumber& r, const pitfolk::LargeNumber& b) { r.SubLargeNumber(b); });
}
void BM_GmpSub(benchmark::State& state) {
  GmpBinary(state, mpz_sub);
}

void DigitArgs(benchmark::internal::Benchmark* b) {
  for (int digits : {4, 5, 8, 12, 16, 20}) {
    b->Arg(digits);
  }
}
void GroupArgs(benchmark::internal::Benchmark* b) {
  for (int groups : {2, 4, 7, 14, 28, 42}) {
    b->Arg(groups);
  }
}

BENCHMARK(BM_DisplayRule)->Apply(DigitArgs);
BENCHMARK(BM_GmpSetUiGetStr)->Apply(DigitArgs);
BENCHMARK(BM_ToChars)->Apply(DigitArgs);
BENCHMARK(BM_DisplayRuleByText)->Apply(DigitArgs);
BENCHMARK(BM_AssignOnly)->Apply(GroupArgs);
BENCHMARK(BM_AddLargeNumber)->Apply(GroupArgs);
BENCHMARK(BM_GmpAdd)->Apply(GroupArgs);
BENCHMARK(BM_SubLargeNumber)->Apply(GroupArgs);
BENCHMARK(BM_GmpSub)->Apply(GroupArgs);

}  // namespace

int main(int argc, char** argv) {
  pitfolk::bench::CountGmpAllocations();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
