/* The multibyte functions of stdlib.h in the "C" locale, where every character is
   one byte and a wide character holds its value; and system, for which there is no
   command processor. */
#include <stdlib.h>

int mblen(const char *s, size_t n)
{
    if (s == NULL)
        return 0;
    if (n == 0)
        return -1;
    return *s != 0;
}

int mbtowc(wchar_t *wc, const char *s, size_t n)
{
    if (s == NULL)
        return 0;
    if (n == 0)
        return -1;
    if (wc)
        *wc = (unsigned char)*s;
    return *s != 0;
}

int wctomb(char *s, wchar_t wc)
{
    if (s == NULL)
        return 0;
    if (wc > 255)
        return -1;
    *s = (char)wc;
    return 1;
}

size_t mbstowcs(wchar_t *dest, const char *src, size_t n)
{
    size_t i;
    for (i = 0; i < n && src[i]; ++i)
        dest[i] = (unsigned char)src[i];
    if (i < n)
        dest[i] = 0;
    return i;
}

/* Stops with (size_t)-1 at a wide character that no byte represents. */
size_t wcstombs(char *dest, const wchar_t *src, size_t n)
{
    size_t i;
    for (i = 0; i < n && src[i]; ++i) {
        if (src[i] > 255)
            return (size_t)-1;
        dest[i] = (char)src[i];
    }
    if (i < n)
        dest[i] = 0;
    return i;
}

/* system(NULL) says that there is no command processor; a command fails. */
int system(const char *command)
{
    return command == NULL ? 0 : -1;
}
