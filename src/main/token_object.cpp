/*
 * Writes and checks the token object header; both sides restart token_scramble after it, so their
 * counters begin alike.
 */
#include "main/token_object.h"

#include "main/diag.h"

uint8_t token_scramble = TOKEN_SCRAMBLE_START;

namespace {
constexpr char MAGIC[] = "KELP";
}

void write_token_object_header(FILE *f) {
  fputc(0, f);
  fputs(MAGIC, f);
  token_scramble = TOKEN_SCRAMBLE_START;
}

void check_token_object_header(FILE *f) {
  for (int i = 0; MAGIC[i]; i++)
    if (fgetc(f) != MAGIC[i]) error(300);
  token_scramble = TOKEN_SCRAMBLE_START;
}
