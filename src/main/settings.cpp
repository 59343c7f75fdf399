/*
 * Defines the option and code-generator settings as plain globals with their start values.
 * Start-up overwrites many of them unconditionally, among them max_opt_passes and inline_size, so
 * those numbers last only until then; c99_mode keeps its value unless an option changes it.
 */
#include "main/settings.h"

int64_t optflags = 0;
int64_t debug_mask = 0;
bool opt_speed = false;
bool opt_size = false;
bool c99_mode = true;
bool cross_module = false;
bool wpo_mode = false;
bool no_inline_peephole = false;
bool dmalloc_mode = false;

int64_t clist_copy_stack = 0;
int64_t clist_copy_static = 0;
int64_t clist_copy_pointer = 0;
bool multiple_ccs = false;
bool short_push = false;
bool dref_cse = false;
bool static_cse = false;

int pp_features = 0;
bool ansi_mode = false;
bool c11_mode = false;
bool noasm_mode = false;
bool final_mode = false;
bool debug_info = false;
bool unsigned_char = false;
bool opencl_mode = false;
bool fp_associative = false;
bool no_alias_opt = false;
bool double_push = false;
bool unroll_all = false;
bool dontkeep_initialized_data = false;
int64_t max_opt_passes = 30;
int64_t inline_size = 100;
int64_t unroll_size = 200;
int64_t inline_depth = 1;
int64_t coloring = 0;
int64_t disable_mask = 0;
int64_t inline_memcpy = 16777215;
bool force_statics = false, prefer_statics = false, range_opt = false, merge_strings = false,
     sec_per_obj = false;
bool no_eff_ics = false, early_eff_ics = false, mask_opt = false, no_array_idx_opt = false,
     no_binary_constants = false;

// Start-up writes indexes 0 to MAXR, so MAXR must stay below 62.
int simple_regsa[62];
