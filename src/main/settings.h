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

// ---- further option values (set by the driver after the command line) ----------
extern int pp_features;             // preprocessor feature word
extern bool ansi_mode;              // -ansi / -iso
extern bool c11_mode;               // -c11
extern bool noasm_mode;             // -noasm
extern bool final_mode;             // -final
extern bool debug_info;             // -g
extern bool unsigned_char;          // -unsigned-char
extern bool opencl_mode;            // -opencl
extern bool fp_associative;         // -fp-associative
extern bool no_alias_opt;           // -no-alias-opt
extern bool double_push;            // -double-push
extern bool unroll_all;             // -unroll-all
extern bool dontkeep_initialized_data;
extern int64_t max_opt_passes;      // -maxoptpasses
extern int64_t inline_size;         // -inline-size
extern int64_t unroll_size;         // -unroll-size (0 with -size unless given)
extern int64_t inline_depth;        // -inline-depth
extern int64_t coloring;            // -coloring
extern int64_t disable_mask;        // -disable
extern int64_t inline_memcpy;       // -inline-memcpy
// Applied after target_init():
extern bool force_statics, prefer_statics, range_opt, merge_strings, sec_per_obj;
extern bool no_eff_ics, early_eff_ics, mask_opt, no_array_idx_opt, no_binary_constants;

// Reservation marks as the code generator set them, for the simple register
// assignment; filled at start-up unless -O bit 2 is set.
extern int simple_regsa[62];
