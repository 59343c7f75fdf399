// Entry point of the compiler proper.
#include "main/driver.h"

int main(int argc, char **argv) { compiler_main(argc, argv); }
