/* Uses restrict and _Bool, keywords since C99, as ordinary names beside newer constant forms. */
int restrict = 1;
int f(int _Bool) {
  int x = restrict + _Bool;
  x = 4294967295 != 0;
  x = 0x100000000 != 0;
  x = 1ll;
  x = 0x1p3 > 0;
  x = 0b11;
  x = (int){1};
  return x;
}
