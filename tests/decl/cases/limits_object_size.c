/* Objects larger than a bank (the default model's size_t counts below 64 KiB). */
int a[0x4000000000000000LL];
char w[9223372036854775807LL];
unsigned s = sizeof(char[0x10000]);
unsigned fits = sizeof(char[0xffff]);
struct two { char m1[40000]; char m2[40000]; } t;
union one { char m[0x10000]; int i; };
typedef char half[40000];
half pair[2];
char (*p)[40000][2];
char from_designator[] = {[70000] = 1};
