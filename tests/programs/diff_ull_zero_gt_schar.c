/* expected: exit status 0 (c converts to unsigned long long, 0 > 0xff..fa is false);
   kd -O2 gives 1 (-O0 is right) */
signed char c = -6;
int main(void) { return 0ULL > c; }
