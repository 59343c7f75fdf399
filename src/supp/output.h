// Assembly output layer: the last lines of text wait in a ring of eight line
// buffers so that the peephole optimizer can rewrite them before they are
// written to the file.
#pragma once
#include <cstdint>
#include <cstdio>

constexpr int RING_LINES = 8;
constexpr int RING_LINE_SIZE = 1024;   // a line with its newline holds at most 1023 chars

void init_output_ring();               // allocates the line buffers (driver)
void free_output_ring();

// Formats into the current line (nothing when f is none or with wpo).
void emit(FILE *f, const char *fmt, ...) __attribute__((format(printf, 2, 3)));
void emit_char(FILE *f, int c);
void emit_fp_constant(FILE *f);
void emit_inline_asm(FILE *f, const char *text);
void emit_unsigned_decimal(FILE *f, uint64_t v);   // digit by digit
void emit_signed_decimal(FILE *f, int64_t v);

// Writes every complete held line, oldest first, and empties the ring.  A
// partial current line is kept (moved to line 0) and not written.
void emit_flush(FILE *f);

// ---- view for the peephole optimizer -----------------------------------------
char *ring_line(int index);            // buffer of line index (mod 8)
int ring_current();                    // index of the newest line
int ring_oldest();                     // index of the oldest line still held
int ring_previous(int index);          // index before `index`, 0 wraps to 7
int ring_available();                  // complete lines held (the current one counts once complete)
void ring_remove_current();            // drops the newest complete line
