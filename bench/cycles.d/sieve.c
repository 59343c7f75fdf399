/* The BYTE sieve: the odd primes below 2 * 8190 + 3 in an array of 8191 byte flags,
   counted three times. */
#define SIZE 8190
#define PASSES 3

static char flags[SIZE + 1];
static volatile int passes = PASSES;

static int sieve(void)
{
    int i, prime, k, count;

    count = 0;
    for (i = 0; i <= SIZE; i++)
        flags[i] = 1;
    for (i = 0; i <= SIZE; i++) {
        if (flags[i]) {
            prime = i + i + 3;
            k = i + prime;
            while (k <= SIZE) {
                flags[k] = 0;
                k += prime;
            }
            count++;
        }
    }
    return count;
}

int main(void)
{
    int pass, bad;

    bad = 0;
    for (pass = 0; pass < passes; pass++)
        if (sieve() != 1899)
            bad = 1;
    return bad;
}
