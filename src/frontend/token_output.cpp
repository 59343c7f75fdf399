// Preprocessed text and token objects.
#include "frontend/token_output.h"

#include <cstring>
#include <string>

#include "main/diag.h"
#include "main/token_object.h"

namespace {

// A jump further ahead than this (a #line far ahead) gets a "#line" line
// instead of that many newlines.
constexpr int64_t MAX_NEWLINE_GAP = 10000;

std::string last_e_file;
bool e_file_started = false;
int64_t e_line = 0;

void put_scrambled(FILE *f, int byte) { fputc((byte ^ token_scramble++) & 0xff, f); }

int get_scrambled(FILE *f) {
  int c = fgetc(f);
  if (c == EOF) return EOF;
  return (c ^ token_scramble++) & 0xff;
}

}  // namespace

void e_file_reset() {
  last_e_file.clear();
  e_file_started = false;
  e_line = 0;
}

// While the run is ending the failure has been reported already (or the run
// ends for another reason); the E file is then only closed.
void report_e_file_failure(int64_t line) {
  if (diag.raus_running) return;
  pp_error(static_cast<int>(line), "could not flush output (disk full ?)");
  raus();
}

void e_file_flush(FILE *f) {
  if (fflush(f) != 0 || ferror(f)) report_e_file_failure(e_line);
}

void e_file_write(FILE *f, const Token &t) {
  const char *file = t.file ? t.file : "";
  if (!e_file_started || last_e_file != file || t.line - e_line > MAX_NEWLINE_GAP) {
    fprintf(f, "\n#line %d \"%s\"\n", static_cast<int>(t.line), file);
    last_e_file = file;
    e_file_started = true;
    e_line = t.line;
  } else {
    while (e_line < t.line) {
      fputc('\n', f);
      e_line++;
    }
  }
  if (t.kind == tok_pragma) fputs("#pragma", f);
  fprintf(f, " %s", token_text(t));
  if (ferror(f)) report_e_file_failure(t.line);
}

void token_object_write(FILE *f, const Token &t) {
  put_scrambled(f, t.kind);
  if (!kind_has_text(t.kind)) return;
  for (unsigned char c : t.text) put_scrambled(f, c);
  put_scrambled(f, 0);
}

bool token_object_read(FILE *f, Token &t) {
  int kind = get_scrambled(f);
  if (kind == EOF) return false;
  t = Token{};
  t.kind = kind;
  t.line = 0;
  if (!kind_has_text(kind)) return true;
  for (;;) {
    int c = get_scrambled(f);
    if (c == EOF || c == 0) break;
    t.text += static_cast<char>(c);
  }
  return true;
}
