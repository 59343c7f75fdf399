/* A signed shift by 16 or more of a long element reached through a computed
   address: the sign word must not be built in the register holding the address
   (X in the tiny model, see long_shift_through_x_tiny.c). */
long g2[2] = { 4L, -2147483647L - 1 };
unsigned g4 = 0xffffu;

int main(void) {
    g2[g4 & 1] >>= (unsigned char)21;
    return g2[1] == -1024L && g2[0] == 4L ? 0 : 1;
}
