/* Bit-field stores into a local structure nobody assigned before: each
   store reads the container only to keep the other fields' bits, so no
   "used before defined" warning (compiled with the driver's -O4 mask). */
int fresh(void) {
  struct { int a : 3; int b : 5; } s;
  s.a = 1;
  s.b = 2;
  return s.a + s.b;
}

int later_field_first(void) {
  struct { unsigned x : 4; unsigned y : 4; int z; } t;
  t.y = 3;
  t.x = 1;
  t.z = t.x + t.y;
  return t.z;
}
