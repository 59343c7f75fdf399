// The output ring: the last eight lines of assembly wait here so that the
// peephole optimizer can rewrite them; older lines go to the file.
#include "supp/output.h"

#include <cstdarg>
#include <cstring>

#include "machines/target.h"
#include "main/settings.h"
#include "supp/const.h"
#include "supp/memory.h"

namespace {

// Ring state: `held` complete lines end at `current` (when the current line is
// complete) or just before it; `oldest` is the first of them; `pos` is the
// write position in the current line.
struct output_ring {
  char *line[RING_LINES] = {};
  int current = 0;
  int oldest = 0;
  int held = 0;          // complete lines held, not counting a partial current line
  size_t pos = 0;
  bool completing = false;  // inside the peephole calls: the current line is complete
};
output_ring ring;

void ensure_ring() {
  if (!ring.line[0]) init_output_ring();
}

bool output_suppressed(FILE *f) {
  if (f == nullptr || wpo_mode) return true;
  ensure_ring();
  return false;
}

int next_index(int i) { return (i + 1) % RING_LINES; }

void write_line(FILE *f, int i) { std::fputs(ring.line[i], f); }

// The current line is complete: let the peephole optimizer work, then open a
// new current line, writing the oldest one out when the ring is full.
void complete_line(FILE *f) {
  ring.line[ring.current][ring.pos] = 0;
  ++ring.held;
  ring.completing = true;
  while (peephole_line()) {
  }
  ring.completing = false;
  if (ring.held >= RING_LINES) {
    write_line(f, ring.oldest);
    ring.oldest = next_index(ring.oldest);
    --ring.held;
  }
  ring.current = next_index(ring.current);
  ring.pos = 0;
  ring.line[ring.current][0] = 0;
}

// A line that does not fit its buffer: everything held goes to the file and
// the text so far is written as it stands, so that no output is lost.
void spill_long_line(FILE *f) {
  for (int i = 0, k = ring.oldest; i < ring.held; ++i, k = next_index(k)) write_line(f, k);
  ring.line[ring.current][ring.pos] = 0;
  write_line(f, ring.current);
  ring.current = ring.oldest = ring.held = 0;
  ring.pos = 0;
  ring.line[0][0] = 0;
}

void put_char(FILE *f, char c) {
  if (ring.pos >= RING_LINE_SIZE - 2 && c != '\n') spill_long_line(f);
  ring.line[ring.current][ring.pos++] = c;
  if (c == '\n') complete_line(f);
}

void put_text(FILE *f, const char *s) {
  for (; *s; ++s) put_char(f, *s);
  ring.line[ring.current][ring.pos] = 0;
}

}  // namespace

void init_output_ring() {
  for (auto &l : ring.line) {
    if (!l) l = static_cast<char *>(mymalloc(RING_LINE_SIZE));
    l[0] = 0;
  }
  ring.current = ring.oldest = ring.held = 0;
  ring.pos = 0;
}

void free_output_ring() {
  for (auto &l : ring.line) {
    myfree(l);
    l = nullptr;
  }
  ring.current = ring.oldest = ring.held = 0;
  ring.pos = 0;
}

void emit(FILE *f, const char *fmt, ...) {
  if (output_suppressed(f)) return;
  char buffer[RING_LINE_SIZE];
  va_list ap;
  va_start(ap, fmt);
  int n = std::vsnprintf(buffer, sizeof buffer, fmt, ap);
  va_end(ap);
  if (n < 0) return;
  if (static_cast<size_t>(n) < sizeof buffer) {
    put_text(f, buffer);
    return;
  }
  // Longer than the formatting buffer: format again into a block of its size.
  char *big = static_cast<char *>(mymalloc(static_cast<size_t>(n) + 1));
  va_start(ap, fmt);
  std::vsnprintf(big, static_cast<size_t>(n) + 1, fmt, ap);
  va_end(ap);
  put_text(f, big);
  myfree(big);
}

void emit_char(FILE *f, int c) {
  if (output_suppressed(f)) return;
  put_char(f, static_cast<char>(c));
  ring.line[ring.current][ring.pos] = 0;
}

void emit_fp_constant(FILE *f) { emit(f, "%s", FP_CONSTANT_TEXT); }

void emit_inline_asm(FILE *f, const char *text) {
  if (output_suppressed(f)) return;
  if (no_inline_peephole) {
    emit_flush(f);
    std::fprintf(f, "%s\n", text);
    return;
  }
  put_text(f, text);
  put_char(f, '\n');
  ring.line[ring.current][ring.pos] = 0;
}

void emit_flush(FILE *f) {
  if (!ring.line[0]) return;
  if (f) {
    for (int i = 0, k = ring.oldest; i < ring.held; ++i, k = next_index(k)) write_line(f, k);
  }
  // Keep a partial current line: it is finished later and written then.
  if (ring.current != 0) std::memmove(ring.line[0], ring.line[ring.current], ring.pos + 1);
  ring.line[0][ring.pos] = 0;
  ring.current = ring.oldest = ring.held = 0;
}

char *ring_line(int index) { return ring.line[((index % RING_LINES) + RING_LINES) % RING_LINES]; }
int ring_current() { return ring.current; }
int ring_oldest() { return ring.oldest; }
int ring_previous(int index) { return (index + RING_LINES - 1) % RING_LINES; }
int ring_available() { return ring.held; }

// Inside the peephole calls the current line is the newest complete one; at
// other times the newest complete line precedes the partial current line,
// which moves back into its slot.
void ring_remove_current() {
  if (ring.held == 0) return;
  int previous = ring_previous(ring.current);
  if (ring.completing) {
    ring.line[ring.current][0] = 0;
  } else {
    std::memmove(ring.line[previous], ring.line[ring.current], ring.pos + 1);
  }
  ring.current = previous;
  --ring.held;
}
