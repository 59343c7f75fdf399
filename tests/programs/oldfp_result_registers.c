/* With oldfp a float result comes back in r0/r1. When those registers are not
   scratch (-volatile-regs=32) the function saves them, and the epilogue must
   not restore them over the result. */
float half(float x) { return x / 2; }
float twice(float x) { return half(x) * 4; }

int main(void) {
    float r = twice(3.0f);
    return r == 6.0f ? 0 : 1;
}
