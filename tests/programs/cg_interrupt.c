/* An interrupt handler compiles next to ordinary code: it saves the
   processor state and the registers it uses and returns with rti.  The
   program takes its address but never enters it (the simulator raises no
   interrupts); the ordinary code around it keeps working. */
int putchar(int);

static volatile int ticks;
static int history[4];

static void record(int value) { history[value & 3] += value; }

__interrupt void timer_handler(void)
{
    ticks++;
    record(ticks);
}

int main(void)
{
    void (*handler)(void) = timer_handler;
    int i;
    for (i = 0; i < 6; i++)
        record(i);
    putchar(handler != 0 ? 'h' : '-');
    for (i = 0; i < 4; i++)
        putchar('0' + history[i]);
    putchar('\n');
    return ticks;
}
