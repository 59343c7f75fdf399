/* Calls with an explicit parameter register, conversions whose runtime
   routines are not declared, and _Bool targets. */
long long ll; float fl; _Bool flag; double dbl;
int k(__reg("r5") int p, int q);
int k(__reg("r5") int p, int q) { return p - q; }
int call_k(void) { return k(3, 4); }
void convert(void) { fl = ll; ll = fl; flag = dbl; }
int step(void) { flag++; flag--; return flag++; }
