/* An old-style definition of main gets its program arguments with -mainargs just as a
   prototyped one does: argc, every argv string (echoed) and the null pointer after them.
   argv[0] (the image name) differs between machines and is only checked for presence. */
#include <stddef.h>

#include "print_helpers.h"

int main(argc, argv)
    int argc;
    char **argv;
{
    int i;

    print_labelled("argc", argc);
    print_labelled("argv[0] present", argv[0] != NULL);
    for (i = 1; i < argc; i++) {
        print_int(i);
        putchar(':');
        print_str(argv[i]);
        putchar('\n');
    }
    print_labelled("terminated", argv[argc] == NULL);
    return argc;
}
