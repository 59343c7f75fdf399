// Preprocesses one file the way the compiler's driver does and writes the
// preprocessed text to standard output (or checks a token-object round trip).
//
//   pp_driver [-c89] [-cpp-comments] [-no-trigraphs] [-no-cpp-warn] [-predefined]
//             [-maxerrors=N] [-no-include-stack] [-Idir]... [-Dname[=value]]... [-roundtrip] input.c
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "frontend/token_output.h"
#include "frontend/token_stream.h"
#include "main/diag.h"
#include "main/driver.h"
#include "main/settings.h"
#include "main/token_object.h"
#include "machines/target.h"
#include "preprocessor/preprocessor.h"

namespace {

// With no options this means C99 with trigraphs and preprocessor warnings on. A null input makes
// main print the usage text.
struct arguments {
  bool c99 = true, cpp_comments = false, trigraphs = true, cpp_warn = true, predefined = false, roundtrip = false;
  std::vector<std::pair<char, std::string>> preprocessor;  // 'I' or 'D', in order
  const char *input = nullptr;
};

// Packs the switches into the word given to pp_start_unit. The defaults give 0x5900F | 0x2100 =
// 0x5B10F. C99 mode sets 0x100 as well, so cpp_comments changes the word only under -c89.
int feature_word(const arguments &a) {
  int w = 0x5900F;
  if (a.cpp_comments) w |= 0x100;
  if (!a.trigraphs) w &= ~0x8000;
  if (!a.cpp_warn) w &= ~3;
  if (a.c99) w |= 0x2100;
  return w;
}

// Two options go straight into the shared diag instead of the result. An argument that matches no
// branch becomes the input, and the last such argument wins.
arguments parse(int argc, char **argv) {
  arguments a;
  for (int i = 1; i < argc; i++) {
    std::string s = argv[i];
    if (s == "-c89") a.c99 = false;
    else if (s == "-cpp-comments") a.cpp_comments = true;
    else if (s == "-no-trigraphs") a.trigraphs = false;
    else if (s == "-no-cpp-warn") a.cpp_warn = false;
    else if (s == "-predefined") a.predefined = true;
    else if (s == "-roundtrip") a.roundtrip = true;
    else if (s == "-no-include-stack") diag.no_include_stack = true;
    else if (s.rfind("-maxerrors=", 0) == 0) diag.max_errors = atol(s.c_str() + 11);
    else if (s.rfind("-I", 0) == 0 || s.rfind("-D", 0) == 0) a.preprocessor.push_back({s[1], s.substr(2)});
    else a.input = argv[i];
  }
  return a;
}

// The unit is started before directories and macros are added. Command-line definitions come
// before the predefined ones.
void start(const arguments &a, FILE *in) {
  pp_start_unit(in, a.input, feature_word(a));
  for (const auto &[kind, value] : a.preprocessor) {
    if (kind == 'I') add_include_dir(value.c_str());
    else define_from_text(value.c_str());
  }
  if (a.predefined)
    for (const std::string &m : predefined_macros()) define_from_text(m.c_str());
}

// Tokens of the unit as kind and text; writes them to `wpo` on the way.
std::vector<std::pair<int, std::string>> all_tokens(FILE *wpo) {
  std::vector<std::pair<int, std::string>> out;
  token_stream_start_unit(nullptr, nullptr, nullptr, wpo);
  // Kind and text are stored per token because next_token replaces current_token.
  for (next_token(); !end_of_input; next_token()) out.push_back({current_token.kind, current_token.text});
  return out;
}

// Preprocesses the input once while recording it in a temporary file, then reads the recording
// back and compares the two token sequences. Returns 0 when they agree, 1 when they differ and 2
// when the recording does not begin with a zero byte.
int roundtrip(const arguments &a, FILE *in) {
  FILE *object = tmpfile();
  write_token_object_header(object);
  start(a, in);
  auto direct = all_tokens(object);
  // C requires a flush or reposition between writing and reading the same stream.
  fflush(object);
  rewind(object);
  // This consumes the leading zero byte, so the header check starts at the second byte.
  if (fgetc(object) != 0) return 2;
  check_token_object_header(object);
  token_stream_start_unit(object, a.input, nullptr, nullptr);
  size_t i = 0;
  for (next_token(); !end_of_input; next_token(), i++) {
    if (current_token.line != 0 || i >= direct.size() || direct[i].first != current_token.kind ||
        direct[i].second != current_token.text) {
      printf("roundtrip differs at token %zu\n", i);
      return 1;
    }
  }
  // The loop catches differing and surplus tokens; this catches a recording that ends early.
  if (i != direct.size()) {
    printf("roundtrip lost tokens: %zu of %zu\n", i, direct.size());
    return 1;
  }
  printf("roundtrip ok: %zu tokens\n", i);
  return 0;
}

}  // namespace

int main(int argc, char **argv) {
  arguments a = parse(argc, argv);
  if (!a.input) {
    fprintf(stderr, "usage: pp_driver [options] input.c\n");
    return 2;
  }
  c99_mode = a.c99;
  FILE *in = fopen(a.input, "rb");
  if (!in) error(7, a.input);
  // Must precede start, which asks for the predefined macros.
  if (a.predefined) target_init();
  pp_init_globals();
  if (a.roundtrip) return roundtrip(a, in);
  start(a, in);
  token_stream_start_unit(nullptr, nullptr, stdout, nullptr);
  // The body is empty because the stream was given stdout; pulling the tokens is what drives the
  // output.
  for (next_token(); !end_of_input; next_token()) {
  }
  fputc('\n', stdout);
  pp_release_unit();
  fclose(in);
  raus();
}
