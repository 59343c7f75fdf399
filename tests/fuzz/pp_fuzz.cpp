// libFuzzer target of the preprocessor: the input is a main file, optionally
// followed by "\n@@\n" and the text of a header "h.h" that the main file (or
// the header itself) may include.  Every token is pulled through the whole
// preprocessor.  Run it with -close_fd_mask=2 to keep the messages quiet.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "main/diag.h"
#include "preprocessor/preprocessor.h"

namespace {

std::string header;
int opens = 0;
constexpr int MAX_OPENS = 100;  // stays clear of the fatal include depth

FILE *open_from_memory(const char *path) {
  size_t n = strlen(path);
  if (n < 3 || strcmp(path + n - 3, "h.h") != 0 || ++opens > MAX_OPENS || header.empty()) return nullptr;
  return fmemopen(header.data(), header.size(), "rb");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  pp_init_globals();
  pp_set_file_opener(open_from_memory);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::string text(reinterpret_cast<const char *>(data), size);
  size_t split = text.find("\n@@\n");
  header = split == std::string::npos ? "" : text.substr(split + 4);
  if (split != std::string::npos) text.resize(split);
  opens = 0;
  diag_reset();
  diag.max_errors = 0;  // no end of the run at the error limit
  int features = 0x5900F | 0x2100;
  if (size > 0 && (data[0] & 1)) features = 0x5900F;  // C89 rules too
  pp_start_unit_text(text.data(), text.size(), "fuzz.c", features);
  add_include_dir(".");
  Token t;
  while (pp_next_token(t)) {
  }
  pp_release_unit();
  return 0;
}
