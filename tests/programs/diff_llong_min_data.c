/* expected: exit status 128; kd -O0 (any level): kas rejects the emitted "dq -9223372036854775808"
   with "number too large" (kelp writes LLONG_MIN as a negative decimal, which the assembler
   cannot read) */
long long g = (-9223372036854775807LL-1);
int main(void) { return (int)(g >> 56) & 0xff; }
