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
