/* errno and the texts of strerror. */
#include <errno.h>
#include <string.h>

int errno;

struct error_text {
    int number;
    const char *text;
};

static const struct error_text error_texts[] = {
    {0, "no error"},
    {EDOM, "argument out of domain"},
    {ERANGE, "result out of range"},
    {EILSEQ, "illegal byte sequence"},
    {ENOMEM, "not enough memory"},
    {EINVAL, "invalid argument"},
};

/* Searches the table in order, its length taken from sizeof, so a new row needs no change here.
   Unlisted numbers get the fallback text. The casts only drop const: callers must not modify the
   string. */
char *strerror(int errnum)
{
    unsigned i;
    for (i = 0; i < sizeof error_texts / sizeof error_texts[0]; ++i)
        if (error_texts[i].number == errnum)
            return (char *)error_texts[i].text;
    return (char *)"unknown error";
}
