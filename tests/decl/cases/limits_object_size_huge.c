/* The huge model: static objects up to 16 MiB, automatic ones in one bank. */
char big[0x20000];
char too_big[0x1000001];
unsigned long s = sizeof(char[0x20000]);
int f(void) {
  char local[0x10000];
  return big[0x1ffff] + local[0];
}
