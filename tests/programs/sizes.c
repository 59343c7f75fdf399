/* Sizes and layout: sizeof of every scalar type, pointers to data and to functions,
   size_t and ptrdiff_t, structures without padding (every alignment is 1 on the
   target), offsetof, unions, enums and arrays; the limits of limits.h and stdint.h.
   The target values are "T:" lines; the relations that hold on any machine are checked
   on both. sizes_tiny, sizes_huge and sizes_ptr24 build this file in other models. */
#include <stdint.h>
#include <stddef.h>
#include <limits.h>

#include "print_helpers.h"

/* Layout facts are printed in two groups: relations and values that do not depend on the target's
   model, then, when __65816__ is defined, exact sizes, offsets and limits through target_size and
   target_limit. The structures, union and enum exist to be measured, and no object of these types
   is created. The evaluated counter and the local x serve as witnesses that sizeof leaves its
   operand unexecuted. */
struct mixed { char c; int16_t i; char d; int32_t l; char tail[3]; };
struct with_pointer { char c; char *p; void (*f)(void); };
/* The array is the largest member at 6 bytes, so the union must have at least that size. */
union either { char c; int32_t l; int16_t a[3]; };
/* RED is 0 and BLUE follows GREEN as 301, so the printed sum is 601. */
enum colour { RED, GREEN = 300, BLUE };

static int evaluated;

/* Leaves a trace in evaluated if it is ever called; main names it only inside sizeof. */
static int side_effect(void)
{
    return ++evaluated;
}

#ifdef __65816__
static void target_size(const char *label, size_t size)
{
    print_str("T:");
    print_labelled(label, (int32_t)size);
}

/* Prints sign and magnitude as 16 hex digits. The 64-bit parameter lets INT_MIN be negated without
   overflow, so a 16-bit int gives -0000000000008000. The most negative int64_t must not be passed,
   since its magnitude does not fit. */
static void target_limit(const char *label, int64_t value)
{
    print_str("T:");
    print_str(label);
    putchar(' ');
    if (value < 0) {
        putchar('-');
        value = -value;
    }
    print_hex((uint32_t)((uint64_t)value >> 32), 8);
    print_hex((uint32_t)value, 8);
    putchar('\n');
}
#endif

int main(void)
{
    char text[] = "sizeof";
    int16_t numbers[7];
    int32_t x = 5;

    print_labelled("char", (int32_t)sizeof(char));
    /* The terminating zero counts, so this prints 4, and the array text below prints 7. */
    print_labelled("string literal", (int32_t)sizeof "abc");
    print_labelled("text", (int32_t)sizeof text);
    /* Dividing by the element size gives 7 whatever the element type; the array's contents are
       never read. */
    print_labelled("numbers", (int32_t)(sizeof numbers / sizeof numbers[0]));
    print_labelled("ordered", sizeof(short) <= sizeof(int) && sizeof(int) <= sizeof(long) &&
                                  sizeof(long) <= sizeof(long long) && sizeof(float) <= sizeof(double));
    print_labelled("exact widths", sizeof(int8_t) == 1 && sizeof(int16_t) == 2 && sizeof(int32_t) == 4 &&
                                       sizeof(int64_t) == 8);
    print_labelled("offset c", (int32_t)offsetof(struct mixed, c));
    /* C keeps members in declaration order, so this holds with or without padding. */
    print_labelled("offsets rise", offsetof(struct mixed, i) < offsetof(struct mixed, d) &&
                                       offsetof(struct mixed, d) < offsetof(struct mixed, l));
    print_labelled("union fits", sizeof(union either) >= 6);
    print_labelled("enum values", RED + GREEN + BLUE);
    print_labelled("not evaluated", sizeof(side_effect()) == sizeof(int) && sizeof(x++) == sizeof(int32_t));
    /* Prints 5 if neither operand above was executed; a call to side_effect would add 100 and the
       increment would add 1. */
    print_labelled("counts", evaluated * 100 + (int32_t)x);
    print_labelled("CHAR_BIT", CHAR_BIT);
    print_labelled("SCHAR_MIN", SCHAR_MIN);
    print_labelled("UCHAR_MAX", UCHAR_MAX);

#ifdef __65816__
    target_size("short", sizeof(short));
    target_size("int", sizeof(int));
    target_size("long", sizeof(long));
    target_size("long long", sizeof(long long));
    target_size("float", sizeof(float));
    target_size("double", sizeof(double));
    target_size("long double", sizeof(long double));
    target_size("data pointer", sizeof(char *));
    target_size("struct pointer", sizeof(struct mixed *));
    target_size("function pointer", sizeof(void (*)(void)));
    target_size("size_t", sizeof(size_t));
    target_size("ptrdiff_t", sizeof(ptrdiff_t));
    target_size("pointer difference", sizeof(&numbers[3] - &numbers[0]));
    target_size("intptr_t", sizeof(intptr_t));
    /* With no padding the members take 1 + 2 + 1 + 4 + 3 = 11 bytes, placing i, d, l and tail at
       1, 3, 4 and 8. */
    target_size("struct mixed", sizeof(struct mixed));
    target_size("offset i", offsetof(struct mixed, i));
    target_size("offset d", offsetof(struct mixed, d));
    target_size("offset l", offsetof(struct mixed, l));
    target_size("offset tail", offsetof(struct mixed, tail));
    target_size("struct with_pointer", sizeof(struct with_pointer));
    /* Equals 1 plus the size of a data pointer, so it changes with the pointer model. */
    target_size("offset f", offsetof(struct with_pointer, f));
    target_size("union either", sizeof(union either));
    target_size("enum colour", sizeof(enum colour));
    target_size("wchar_t", sizeof(wchar_t));
    /* Measures the type that sizeof itself yields, so it must match the size_t line. */
    target_size("sizeof result", sizeof(sizeof(int)));
    /* The sum has type int after promotion, so this matches the int line rather than char. */
    target_size("char plus char", sizeof('a' + (char)1));
    target_limit("INT_MAX", INT_MAX);
    target_limit("INT_MIN", INT_MIN);
    target_limit("UINT_MAX", UINT_MAX);
    target_limit("LONG_MIN", LONG_MIN);
    target_limit("ULONG_MAX", ULONG_MAX);
    target_limit("LLONG_MAX", LLONG_MAX);
    target_limit("SIZE_MAX", SIZE_MAX);
    target_limit("PTRDIFF_MAX", PTRDIFF_MAX);
    target_limit("INTPTR_MIN", INTPTR_MIN);
#endif
    return 0;
}
