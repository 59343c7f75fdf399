// Helpers shared by the tests that run source text through the front end.
#pragma once
#include <cstdio>
#include <stdexcept>
#include <string>

// Preprocessor feature words of the driver's C99 and C89 modes.
constexpr int C99_FEATURES = 0x5900F | 0x2100;
constexpr int C89_FEATURES = 0x5900F;

// Thrown by raus_hook.exit_run, so that a test goes on after the run ended.
struct run_ended : std::runtime_error {
  run_ended() : std::runtime_error("raus") {}
};
[[noreturn]] inline void throw_on_exit(int) { throw run_ended(); }

// The whole contents of a (dump) file.
inline std::string read_all(FILE *f) {
  std::string s;
  std::rewind(f);
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
  return s;
}
