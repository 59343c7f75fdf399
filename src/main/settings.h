// Values of the generic command-line options that other modules read, and the
// generic settings that the code generator fills in target_init().  The driver
// owns these variables (defined in src/main/settings.cpp).
#pragma once
#include <cstdint>

extern int64_t optflags;            // -O mask
extern int64_t debug_mask;          // -debug trace mask
extern bool opt_speed;              // -speed
extern bool opt_size;               // -size
extern bool c99_mode;               // C99 language mode (default on; -c89 clears)
extern bool cross_module;           // cross-module mode (-O bit 16384 or -wpo)
extern bool wpo_mode;               // -wpo: write token objects
extern bool no_inline_peephole;     // -no-inline-peephole
extern bool dmalloc_mode;           // -dmalloc

// Settings that target_init() chooses for the generic compiler.
extern int64_t clist_copy_stack;
extern int64_t clist_copy_static;
extern int64_t clist_copy_pointer;
extern bool multiple_ccs;           // several condition-code registers
extern bool short_push;             // pushes narrower than int
extern bool dref_cse;               // load dereferenced operands into temporaries
extern bool static_cse;             // load static/external variables into temporaries
