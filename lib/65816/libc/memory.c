/* The memory-block functions of string.h: byte loops over the pointers of the
   memory model. */
#include <stdint.h>
#include <string.h>

void *memcpy(void *dest, const void *src, size_t n)
{
    unsigned char *d = dest;
    const unsigned char *s = src;
    while (n != 0) {
        *d++ = *s++;
        --n;
    }
    return dest;
}

/* Copies forwards when the destination lies below the source, else backwards, so
   that overlapping blocks are copied as if through a temporary. The addresses are
   compared as numbers, since the blocks may be different objects. */
void *memmove(void *dest, const void *src, size_t n)
{
    unsigned char *d = dest;
    const unsigned char *s = src;
    if (d == s || n == 0)
        return dest;
    if ((uintptr_t)d < (uintptr_t)s) {
        while (n != 0) {
            *d++ = *s++;
            --n;
        }
    } else {
        d += n;
        s += n;
        while (n != 0) {
            *--d = *--s;
            --n;
        }
    }
    return dest;
}

void *memset(void *s, int c, size_t n)
{
    unsigned char *p = s;
    unsigned char byte = (unsigned char)c;
    while (n != 0) {
        *p++ = byte;
        --n;
    }
    return s;
}

int memcmp(const void *a, const void *b, size_t n)
{
    const unsigned char *p = a;
    const unsigned char *q = b;
    for (; n != 0; --n, ++p, ++q)
        if (*p != *q)
            return *p < *q ? -1 : 1;
    return 0;
}

void *memchr(const void *s, int c, size_t n)
{
    const unsigned char *p = s;
    unsigned char byte = (unsigned char)c;
    for (; n != 0; --n, ++p)
        if (*p == byte)
            return (void *)p;
    return NULL;
}
