/* With points-to analysis a static variable gets a register where no call
   and no dereference reaches it (and goes back to memory at the end), but
   not where a call may read it. */
static int hits;
void report(void);

void count(int n)
{
    for (int i = 0; i < n; i++)
        hits += i ^ hits;
}

void count_and_report(int n)
{
    for (int i = 0; i < n; i++) {
        hits += i ^ hits;
        report();
    }
}
