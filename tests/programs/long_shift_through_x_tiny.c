/* The same in the tiny model, where X holds the element address. */
long g2[2] = { 4L, -2147483647L - 1 };
unsigned g4 = 0xffffu;

int main(void) {
    g2[g4 & 1] >>= (unsigned char)21;
    return g2[1] == -1024L && g2[0] == 4L ? 0 : 1;
}
