// libFuzzer target of kas: the input is assembly source, split into several
// files at lines "@@"; every file is assembled, and when that succeeds the
// objects are linked with the entry __start and the image file and the
// symbol map are made, as kas writes them.
#include <cstdint>
#include <string>
#include <vector>

#include "assemble.h"
#include "link.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::string text(reinterpret_cast<const char *>(data), size);
  std::vector<std::string> files;
  for (size_t start = 0;;) {
    size_t split = text.find("\n@@\n", start);
    files.push_back(text.substr(start, split == std::string::npos ? std::string::npos : split - start));
    if (split == std::string::npos) break;
    start = split + 4;
  }
  kas::diagnostics diag;
  std::vector<kas::object> objects;
  for (size_t i = 0; i < files.size(); i++)
    objects.push_back(kas::assemble("f" + std::to_string(i) + ".asm", files[i], diag));
  if (diag.failed()) return 0;
  kas::linked_image image = kas::link(objects, "__start", diag);
  if (diag.failed()) return 0;
  std::vector<uint8_t> bytes = kas::image_file(image);
  std::string map = kas::map_file(image);
  return 0;
}
