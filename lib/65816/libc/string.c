/* The string functions of string.h. Comparisons order bytes as unsigned char. */
#include <string.h>

/* Works on zero-terminated strings one byte at a time, with no bound except the n that some
   functions take. The searches build on each other: strpbrk and strtok use strcspn, which, like
   strspn, asks strchr whether a byte is in the set. Only strtok keeps state between calls, so two
   strings cannot be split in turns. */
size_t strlen(const char *s)
{
    const char *p = s;
    while (*p)
        ++p;
    return (size_t)(p - s);
}

char *strcpy(char *dest, const char *src)
{
    char *d = dest;
    while ((*d++ = *src++) != 0)
        ;
    return dest;
}

/* Copies at most n bytes and pads with zero bytes up to n. */
char *strncpy(char *dest, const char *src, size_t n)
{
    char *d = dest;
    for (; n != 0 && *src; --n)
        *d++ = *src++;
    /* With n = 5, "abc" gets two zero bytes; with n = 3 it gets none and dest is left
       unterminated. */
    for (; n != 0; --n)
        *d++ = 0;
    return dest;
}

char *strcat(char *dest, const char *src)
{
    strcpy(dest + strlen(dest), src);
    return dest;
}

/* Appends at most n bytes and always a terminating zero. */
char *strncat(char *dest, const char *src, size_t n)
{
    char *d = dest + strlen(dest);
    for (; n != 0 && *src; --n)
        *d++ = *src++;
    *d = 0;
    return dest;
}

int strcmp(const char *a, const char *b)
{
    const unsigned char *p = (const unsigned char *)a;
    const unsigned char *q = (const unsigned char *)b;
    while (*p && *p == *q) {
        ++p;
        ++q;
    }
    return *p == *q ? 0 : *p < *q ? -1 : 1;
}

int strncmp(const char *a, const char *b, size_t n)
{
    const unsigned char *p = (const unsigned char *)a;
    const unsigned char *q = (const unsigned char *)b;
    for (; n != 0; --n, ++p, ++q) {
        if (*p != *q)
            return *p < *q ? -1 : 1;
        if (*p == 0)
            break;
    }
    return 0;
}

/* The "C" locale collates like strcmp. */
int strcoll(const char *a, const char *b)
{
    return strcmp(a, b);
}

size_t strxfrm(char *dest, const char *src, size_t n)
{
    size_t length = strlen(src);
    /* When the result does not fit, dest is untouched and the returned length tells the caller the
       room needed, less the terminator. */
    if (length < n)
        strcpy(dest, src);
    return length;
}

char *strchr(const char *s, int c)
{
    char ch = (char)c;
    for (;; ++s) {
        /* Testing for a match before the end lets c = 0 find the terminator. */
        if (*s == ch)
            return (char *)s;
        if (*s == 0)
            return NULL;
    }
}

char *strrchr(const char *s, int c)
{
    char ch = (char)c;
    const char *found = NULL;
    for (;; ++s) {
        if (*s == ch)
            found = s;
        if (*s == 0)
            return (char *)found;
    }
}

size_t strspn(const char *s, const char *accept)
{
    size_t n = 0;
    /* The s[n] test must come first: strchr finds the terminator of accept for a zero byte, so the
       loop would run past the end of s. */
    while (s[n] && strchr(accept, s[n]))
        ++n;
    return n;
}

size_t strcspn(const char *s, const char *reject)
{
    size_t n = 0;
    while (s[n] && !strchr(reject, s[n]))
        ++n;
    return n;
}

char *strpbrk(const char *s, const char *accept)
{
    s += strcspn(s, accept);
    return *s ? (char *)s : NULL;
}

char *strstr(const char *haystack, const char *needle)
{
    size_t length = strlen(needle);
    if (length == 0)
        return (char *)haystack;
    for (; *haystack; ++haystack)
        if (*haystack == *needle && strncmp(haystack, needle, length) == 0)
            return (char *)haystack;
    return NULL;
}

/* The position after the last token, kept between calls. */
static char *strtok_next;

char *strtok(char *s, const char *delim)
{
    char *token;
    if (s == NULL)
        s = strtok_next;
    if (s == NULL)
        return NULL;
    /* Skipping leading delimiters means that no empty token is returned: "a,,b" split at "," gives
       "a", then "b", then NULL. */
    s += strspn(s, delim);
    if (*s == 0) {
        strtok_next = NULL;
        return NULL;
    }
    token = s;
    s += strcspn(s, delim);
    if (*s) {
        *s = 0;
        /* The delimiter is overwritten, so s must be writable, and the next call resumes just
           after it. */
        strtok_next = s + 1;
    } else {
        strtok_next = NULL;
    }
    return token;
}
