/* The dispatch of a switch reads its value before the body runs, so the body
   must not save and restore the value's register around its calls: doing so
   through the accumulator clobbered the argument 0 of show() here. */
int putchar(int);
short g = 6;
static int zero(int a, int b) { return a - b; }
static void show(unsigned v) { putchar('0' + v); putchar('\n'); }

int main(void) {
    switch (zero(1, 1) & 7) {
    case 0:
        switch (g & 7) {
        case 4: break;
        case 6: show(0); break;
        case 1: break;
        }
        break;
    default:
        break;
    }
    show(g);
    return 0;
}
