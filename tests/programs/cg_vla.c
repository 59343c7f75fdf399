/* Variable-length arrays: the frame pointer keeps locals reachable while the
   stack moves, and the stack is reset when the array's scope ends. */
int putchar(int);

static void print_num(int v)
{
    if (v < 0) {
        putchar('-');
        v = -v;
    }
    if (v >= 10)
        print_num(v / 10);
    putchar('0' + v % 10);
}

static int sum_squares(int n)
{
    int total = 0, i;
    int squares[n];
    for (i = 0; i < n; i++)
        squares[i] = i * i;
    for (i = 0; i < n; i++)
        total += squares[i];
    return total;
}

static int nested(int n)
{
    int outer = 7, i, result = 0;
    for (i = 1; i <= n; i++) {
        char buffer[i + 3];
        buffer[0] = (char)i;
        buffer[i + 2] = (char)(i * 2);
        result += buffer[0] + buffer[i + 2] + outer;
    }
    return result;
}

int main(void)
{
    print_num(sum_squares(10));
    putchar(' ');
    print_num(nested(5));
    putchar('\n');
    return sum_squares(3);
}
