#include <cstdio>
#include <string>
#include "supp/output.h"
#include "target_fixture.h"

using Finish = Target;

TEST_F(Finish, DeclaresTheZeroPageRegisters) {
  start_target();
  init_output_ring();
  FILE *f = std::tmpfile();
  target_finish(f);
  emit_flush(f);
  std::rewind(f);
  std::string text;
  char buf[256];
  while (std::fgets(buf, sizeof buf, f)) text += buf;
  std::fclose(f);
  free_output_ring();
  std::string expected;
  for (int k = 0; k < 32; k++) expected += "\tzpage\tr" + std::to_string(k) + "\n";
  for (int k = 0; k < 4; k++) expected += "\tzpage\tbtmp" + std::to_string(k) + "\n";
  EXPECT_EQ(text, expected);
  target_finish(nullptr);  // dry runs have no output
}

// With nothing in the output ring the peephole pass has nothing to change.
TEST_F(Finish, PeepholeLeavesAnEmptyRingAlone) {
  start_target();
  EXPECT_EQ(peephole_line(), 0);
}
