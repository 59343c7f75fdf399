/* Pointer kinds from attributes written before the star: `__near char *p` and
   `char __near *p` point to near characters, as `nchar *p` does with a typedef
   of `__near char`, and as `char *__near p` is itself near.  The sizes follow
   the memory model (default pointers: 2 bytes tiny, 4 bytes large and huge;
   far and huge ones 3 bytes with -ptr24);
   the pointers are also used to read and write through. */
#include <stdio.h>

typedef __near char nchar;
typedef char __near *nchar_ptr;

__near char *before;
char __near *after_type;
char __far3 *far3_after;
__far3 int *far3_int;
char __huge4 *huge4_after;
__far char *far_default;
char __huge *huge_default;
nchar *through_typedef;
nchar_ptr typedef_pointer;
char *__near pointer_itself;
char *plain;
__near char **to_pointer;
__near char *table[3];
struct holder { __near char *m; char __far3 *n; int __near *k; } holder;

static __near char buffer[20] = "near buffer";
static int numbers[4] = { 10, 20, 30, 40 };

static int parameter_size(__near char *p, char __far3 *q) { return (int)(sizeof p + sizeof q); }

static int sum(int __near *p, int n)
{
    int s = 0;
    while (n-- > 0)
        s += *p++;
    return s;
}

#define SHOW(x) printf("%-18s %d\n", #x, (int)sizeof(x))

int main(void)
{
    __near char *local = buffer;
    char __far3 *far_local = buffer;
    SHOW(before);
    SHOW(after_type);
    SHOW(far3_after);
    SHOW(far3_int);
    SHOW(huge4_after);
    SHOW(far_default);
    SHOW(huge_default);
    SHOW(through_typedef);
    SHOW(typedef_pointer);
    SHOW(pointer_itself);
    SHOW(plain);
    SHOW(to_pointer);
    SHOW(*to_pointer);
    SHOW(table);
    SHOW(holder);
    SHOW(local);
    SHOW(far_local);
    SHOW(__near char *);
    SHOW(char __far3 *);
    SHOW((__near char *)0);
    printf("parameters %d\n", parameter_size(buffer, buffer));
    local[0] = 'N';
    far_local[1] = 'E';
    holder.m = buffer + 5;
    holder.n = buffer;
    holder.k = 0;
    printf("%s %c %c\n", (char *)buffer, *holder.m, holder.n[2]);
    printf("sum %d\n", sum(numbers, 4));
    return 0;
}
