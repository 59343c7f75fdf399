/* Static data only; tables_main.asm reads it and prints it. */
struct pt { int x; char c; long l; };
/* The second element names only l, so its x and c are zero. */
struct pt pts[2] = { {1, 'a', 100000}, {.l = -1} };
int v[4] = {10, 20, 30, 40};
int *pv = &v[2];
static const char msg[] = "hey";
const char *pm = msg + 1;
char *ps = "str";
__zpage int counter = 5;
/* Widths 3 and 5 fill 8 bits; the value 9 needs four of the five in b. */
struct bits { unsigned a:3, b:5; int c; } bf = {5, 9, -3};
long big_zero[3];
int tail[10] = {[9] = 99};
long long ll = -2;
float f = 2.5;
#pragma section mydata
int chosen = 0x1234;
#pragma section default
const int limits[] = {-32768, 32767};
