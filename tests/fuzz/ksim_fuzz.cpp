// libFuzzer target of ksim: the input is an image file; it is parsed, loaded
// and run for a bounded number of instructions with the host services (input
// at its end, output to /dev/null) and the multiply/divide unit attached.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "cpu.h"
#include "host.h"
#include "image.h"

namespace {

constexpr uint64_t MAX_INSTRUCTIONS = 20000;
constexpr uint64_t MAX_CYCLES = 200000;

std::FILE *null_in;
std::FILE *null_out;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  null_in = std::fopen("/dev/null", "r");
  null_out = std::fopen("/dev/null", "w");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  ksim::image img;
  std::string error;
  if (!ksim::parse_image(bytes, img, error)) return 0;
  ksim::machine m;
  ksim::load_image(m, img);
  ksim::reset(m, img.entry);
  m.max_cycles = MAX_CYCLES;
  m.trap_interrupts = true;
  m.math = std::make_unique<ksim::snes_math>();
  ksim::host h;
  h.args = {"fuzz.img", "arg"};
  h.in = null_in;
  h.out = null_out;
  h.err = null_out;
  ksim::attach_host(m, h);
  ksim::run(m, MAX_INSTRUCTIONS);
  return 0;
}
