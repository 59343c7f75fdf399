/* Byte loops over 1024-byte buffers, four passes: set, copy and compare, each written
   once with walking pointers and a count and once with an index. */
#define SIZE 1024
#define PASSES 4

static unsigned char src[SIZE], dst[SIZE];
static volatile int passes = PASSES;

static void set_bytes(unsigned char *d, unsigned char v, unsigned int n)
{
    while (n-- > 0)
        *d++ = v;
}

static void copy_bytes(unsigned char *d, const unsigned char *s, unsigned int n)
{
    while (n-- > 0)
        *d++ = *s++;
}

static int compare_bytes(const unsigned char *a, const unsigned char *b, unsigned int n)
{
    while (n-- > 0) {
        if (*a != *b)
            return *a - *b;
        a++;
        b++;
    }
    return 0;
}

static void set_indexed(unsigned char *d, unsigned char v, unsigned int n)
{
    unsigned int i;

    for (i = 0; i < n; i++)
        d[i] = v;
}

static void copy_indexed(unsigned char *d, const unsigned char *s, unsigned int n)
{
    unsigned int i;

    for (i = 0; i < n; i++)
        d[i] = s[i];
}

static int compare_indexed(const unsigned char *a, const unsigned char *b, unsigned int n)
{
    unsigned int i;

    for (i = 0; i < n; i++)
        if (a[i] != b[i])
            return a[i] - b[i];
    return 0;
}

static int check_pass(unsigned char v)
{
    unsigned int i;

    set_bytes(src, v, SIZE);
    for (i = 0; i < SIZE; i += 3)
        src[i] = (unsigned char)(i + v);
    copy_bytes(dst, src, SIZE);
    if (compare_bytes(dst, src, SIZE) != 0 || compare_indexed(src, dst, SIZE) != 0)
        return 1;
    dst[SIZE - 5] = (unsigned char)(src[SIZE - 5] + 1);
    if (compare_bytes(dst, src, SIZE) != 1 || compare_indexed(src, dst, SIZE) != -1)
        return 2;
    set_indexed(dst, (unsigned char)(v ^ 0xFF), SIZE);
    copy_indexed(src, dst, SIZE / 2);
    if (compare_bytes(src, dst, SIZE / 2) != 0 || src[SIZE / 2 + 1] == dst[SIZE / 2 + 1])
        return 3;
    if (compare_indexed(src + SIZE / 2, dst + SIZE / 2, SIZE / 2) == 0)
        return 4;
    return 0;
}

int main(void)
{
    int pass, status;

    for (pass = 0; pass < passes; pass++) {
        status = check_pass((unsigned char)(pass * 37 + 1));
        if (status != 0)
            return status;
    }
    return 0;
}
