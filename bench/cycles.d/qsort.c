/* Quicksort of 400 signed longs from a linear congruential generator. The sort keeps
   its pending ranges on an explicit stack (no recursion, so cc65's --static-locals
   is safe), pushes the larger half, and finishes short ranges by insertion. The
   result must be ascending with the generated sum and xor. */
#define N 400
#define STACK 32
#define SUM 0xCCD9C99EUL
#define MIX 0x044B1548UL
#define FIRST (-134138680L)
#define LAST 132554838L

static long values[N];
static int pending_lo[STACK], pending_hi[STACK];
static volatile unsigned long seed = 12345;

static void insertion_sort(long *v, int lo, int hi)
{
    int i, j;
    long x;

    for (i = lo + 1; i <= hi; i++) {
        x = v[i];
        j = i - 1;
        while (j >= lo && v[j] > x) {
            v[j + 1] = v[j];
            j--;
        }
        v[j + 1] = x;
    }
}

static void sort(long *v, int n)
{
    int sp, lo, hi, i, j;
    long pivot, t;

    pending_lo[0] = 0;
    pending_hi[0] = n - 1;
    sp = 1;
    while (sp > 0) {
        sp--;
        lo = pending_lo[sp];
        hi = pending_hi[sp];
        while (lo < hi) {
            if (hi - lo < 8) {
                insertion_sort(v, lo, hi);
                break;
            }
            pivot = v[lo + (hi - lo) / 2];
            i = lo;
            j = hi;
            while (i <= j) {
                while (v[i] < pivot)
                    i++;
                while (v[j] > pivot)
                    j--;
                if (i <= j) {
                    t = v[i];
                    v[i] = v[j];
                    v[j] = t;
                    i++;
                    j--;
                }
            }
            if (j - lo < hi - i) {
                if (i < hi) {
                    pending_lo[sp] = i;
                    pending_hi[sp] = hi;
                    sp++;
                }
                hi = j;
            } else {
                if (lo < j) {
                    pending_lo[sp] = lo;
                    pending_hi[sp] = j;
                    sp++;
                }
                lo = i;
            }
        }
    }
}

int main(void)
{
    unsigned long x, sum, mix, sorted_sum, sorted_mix;
    int i;

    x = seed;
    sum = 0;
    mix = 0;
    for (i = 0; i < N; i++) {
        x = x * 1103515245UL + 12345UL;
        values[i] = (long)(x >> 4) - 0x8000000L;
        sum += (unsigned long)values[i];
        mix ^= (unsigned long)values[i];
    }
    if (sum != SUM || mix != MIX)
        return 1;
    sort(values, N);
    sorted_sum = 0;
    sorted_mix = 0;
    for (i = 0; i < N; i++) {
        if (i > 0 && values[i - 1] > values[i])
            return 2;
        sorted_sum += (unsigned long)values[i];
        sorted_mix ^= (unsigned long)values[i];
    }
    if (sorted_sum != sum || sorted_mix != mix)
        return 3;
    if (values[0] != FIRST || values[N - 1] != LAST)
        return 4;
    return 0;
}
