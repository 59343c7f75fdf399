/* Program arguments: main(argc, argv) with -mainargs. The arguments (see main_args.args, one
   of them empty) are echoed reversed with their lengths, numeric ones are summed, and
   argv[argc] must be a null pointer. The exit status is argc. argv[0] (the image name)
   differs between machines and is not printed. */
#include <stdint.h>
#include <stddef.h>

#include "print_helpers.h"

static int parse_number(const char *s, int32_t *value)
{
    int32_t v = 0;
    int negative = *s == '-';
    if (negative)
        s++;
    if (*s == 0)
        return 0;
    for (; *s; s++) {
        if (*s < '0' || *s > '9')
            return 0;
        v = v * 10 + (*s - '0');
    }
    *value = negative ? -v : v;
    return 1;
}

int main(int argc, char **argv)
{
    int32_t sum = 0, value;
    int i, numbers = 0;

    print_labelled("argc", argc);
    print_labelled("argv[0] present", argv[0] != NULL);
    for (i = 1; i < argc; i++) {
        int n = 0;
        while (argv[i][n])
            n++;
        print_int(i);
        putchar(':');
        print_int(n);
        putchar(':');
        while (n > 0)
            putchar(argv[i][--n]);
        putchar('\n');
        if (parse_number(argv[i], &value)) {
            sum += value;
            numbers++;
        }
    }
    print_labelled("numbers", numbers);
    print_labelled("sum", sum);
    print_labelled("terminated", argv[argc] == NULL);
    return argc;
}
