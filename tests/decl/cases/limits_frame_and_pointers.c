/* Run-time arrays with too large constant parts, frames beyond a bank, and
   pointer-to-pointer compound assignments. */
int f(int n) {
  char vla[n][0x10000];
  char ok[n][100];
  char frame1[40000], frame2[40000];
  int *q = 0;
  q -= q;
  q += q;
  return sizeof vla + sizeof ok + frame1[0] + frame2[0];
}
