// Allocation wrappers with tracing, tracking and checked (dmalloc) blocks.
#include "supp/memory.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "main/diag.h"
#include "main/settings.h"

namespace {

constexpr int64_t DEBUG_TRACE_ALLOC = 32768;
constexpr int64_t DEBUG_TRACK_ALLOC = 65536;

// Live blocks, newest first (only with debug 65536).
struct tracked_block {
  tracked_block *next;
  void *block;
};
tracked_block *tracked = nullptr;

bool tracing() { return (debug_mask & DEBUG_TRACE_ALLOC) != 0; }
bool tracking() { return (debug_mask & DEBUG_TRACK_ALLOC) != 0; }

[[noreturn]] void out_of_memory() {
  error(12);
  raus();
}

void track(void *p) {
  auto *n = static_cast<tracked_block *>(std::malloc(sizeof(tracked_block)));
  if (!n) out_of_memory();
  n->next = tracked;
  n->block = p;
  tracked = n;
}

// Unlinks p from the tracking list; false when it is not there.
bool untrack(void *p) {
  for (tracked_block **pp = &tracked; *pp; pp = &(*pp)->next) {
    if ((*pp)->block == p) {
      tracked_block *n = *pp;
      *pp = n->next;
      std::free(n);
      return true;
    }
  }
  return false;
}

void retrack(void *old_block, void *new_block) {
  for (tracked_block *n = tracked; n; n = n->next)
    if (n->block == old_block) {
      n->block = new_block;
      return;
    }
  ierror(0);
}

// Every block carries the header, so that blocks allocated before the options
// were read can be freed after they changed; dmalloc decides only about the
// fill bytes.
struct block_header {
  size_t full;      // requested size plus the header
  size_t in_list;   // entered the tracking list
};
static_assert(sizeof(block_header) % alignof(max_align_t) == 0, "header keeps blocks aligned");
constexpr size_t HEADER = sizeof(block_header);

block_header *header_of(void *p) { return reinterpret_cast<block_header *>(static_cast<char *>(p) - HEADER); }
void *user_of(block_header *h) { return reinterpret_cast<char *>(h) + HEADER; }

size_t full_size(size_t size) {
  if (size > static_cast<size_t>(-1) - HEADER) out_of_memory();
  return size + HEADER;
}

}  // namespace

void *mymalloc(size_t size) {
  if (size == 0) size = 1;
  size_t full = full_size(size);
  auto *h = static_cast<block_header *>(std::malloc(full));
  if (!h) out_of_memory();
  h->full = full;
  h->in_list = tracking();
  void *p = user_of(h);
  if (dmalloc_mode) std::memset(p, DMALLOC_FRESH_BYTE, size);
  if (tracing()) {
    std::printf("malloc %p (s=%lu)\n", p, static_cast<unsigned long>(size));
    std::fflush(stdout);
  }
  if (h->in_list) track(p);
  return p;
}

void *myrealloc(void *p, size_t size) {
  if (!p) return mymalloc(size);
  if (size == 0) size = 1;
  size_t full = full_size(size);
  auto *h = static_cast<block_header *>(std::realloc(header_of(p), full));
  if (!h) out_of_memory();
  h->full = full;
  void *np = user_of(h);
  if (tracing()) {
    std::printf("realloc %p to %p (s=%lu)\n", p, np, static_cast<unsigned long>(size));
    std::fflush(stdout);
  }
  if (h->in_list) retrack(p, np);
  return np;
}

void myfree(void *p) {
  if (tracing()) {
    std::printf("free %p\n", p);
    std::fflush(stdout);
  }
  if (!p) return;
  block_header *h = header_of(p);
  if (h->in_list && !untrack(p)) ierror(0);
  if (dmalloc_mode) std::memset(static_cast<void *>(h), DMALLOC_FREED_BYTE, h->full);
  std::free(h);
}

char *mystrdup(const char *s) {
  if (!s) return nullptr;
  size_t n = std::strlen(s) + 1;
  char *d = static_cast<char *>(mymalloc(n));
  std::memcpy(d, s, n);
  return d;
}

size_t tracked_block_count() {
  size_t n = 0;
  for (tracked_block *b = tracked; b; b = b->next) ++n;
  return n;
}
