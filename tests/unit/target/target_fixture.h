// Target options are global state: every test starts from the pristine option
// table, sets the options it needs and runs target_init() again.
#pragma once
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "machines/target.h"
#include "main/settings.h"

struct given_option {
  const char *name;
  int64_t value = 0;  // number options only
};

inline const option_desc *pristine_options() {
  static option_desc copy[TARGET_OPTION_SLOTS];
  static bool taken = false;
  if (!taken) {
    std::memcpy(copy, target_options, sizeof copy);
    taken = true;
  }
  return copy;
}

// Resets the target options and the generic settings the target reads, gives
// the listed options as the driver would, and restarts the code generator.
inline void start_target(const std::vector<given_option> &options = {}, int64_t opt_mask = 0,
                         bool speed = false, bool size = false) {
  std::memcpy(target_options, pristine_options(), sizeof target_options);
  for (const given_option &o : options) {
    bool found = false;
    for (option_desc &d : target_options) {
      if (d.name[0] && std::strcmp(d.name, o.name) == 0) {
        d.kind |= OPT_GIVEN;
        if (d.kind & OPT_NUMBER) d.value.number = o.value;
        found = true;
      }
    }
    ASSERT_TRUE(found) << o.name;
  }
  optflags = opt_mask;
  opt_speed = speed;
  opt_size = size;
  ASSERT_EQ(target_init(), 1);
}

class Target : public ::testing::Test {
 protected:
  void SetUp() override { pristine_options(); }
  void TearDown() override { start_target(); }
};
