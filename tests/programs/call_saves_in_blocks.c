/* A register kept across a call is saved in a frame slot. Sibling blocks share
   frame slots, so the slot used in the first block must not be taken over by
   z in the second block while the second call saves a register again. */
int g(int x) { return x + 1; }

int f(int a) {
    int r;
    { int x = (a + 1) + g(a); r = x; }
    { int y = 5, z = 7; y = (a + 2) + g(z); r += y + z; }
    return r;
}

int main(void) { return f(10); }
