/* 16 x 16 int matrix multiply, done twice; checked by a hash of the product. */
#define N 16
#define PASSES 2
#define EXPECTED 0x52E0158BUL

static int a[N][N], b[N][N], c[N][N];
static volatile int passes = PASSES;

static void fill(void)
{
    int i, j;

    for (i = 0; i < N; i++)
        for (j = 0; j < N; j++) {
            a[i][j] = (i * 3 + j) % 7 - 3;
            b[i][j] = (i + 2 * j) % 5 - 2;
        }
}

static void multiply(void)
{
    int i, j, k, sum;

    for (i = 0; i < N; i++)
        for (j = 0; j < N; j++) {
            sum = 0;
            for (k = 0; k < N; k++)
                sum += a[i][k] * b[k][j];
            c[i][j] = sum;
        }
}

int main(void)
{
    int i, j, pass;
    unsigned long check;

    fill();
    for (pass = 0; pass < passes; pass++)
        multiply();
    check = 0;
    for (i = 0; i < N; i++)
        for (j = 0; j < N; j++)
            check = check * 31 + (unsigned int)c[i][j];
    return check == EXPECTED ? 0 : 1;
}
