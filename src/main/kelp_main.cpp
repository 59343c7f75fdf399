// Entry point of the compiler proper.
#include "main/driver.h"

int main(int argc, char **argv) {
  install_compiler_stages();
  compiler_main(argc, argv);
}
