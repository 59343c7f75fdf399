// Host services reached through `wdm $NN`: character output and input, exit, program
// arguments and the counters. See README.md for the table.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "cpu.h"

namespace ksim {

struct host {
    std::vector<std::string> args;  // the image name first
    std::FILE *in = stdin;
    std::FILE *out = stdout;
    std::FILE *err = stderr;
    bool exited = false;
    int exit_status = 0;
    std::string fault;  // set when a service request was invalid
};

// Installs the services on the machine (the host must outlive the runs).
void attach_host(machine &m, host &h);

}  // namespace ksim
