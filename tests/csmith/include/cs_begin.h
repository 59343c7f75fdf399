/* Included before a csmith program: its main becomes cs_program_main, and csmith's
   own checksum line (printf "%X" of a 32-bit value, which does not fit a 16-bit
   int) is left out; cs_end.h prints the checksum in full. */
#define NOT_PRINT_CHECKSUM 1
#define main cs_program_main
