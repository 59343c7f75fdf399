/* Multiplies by 3, which equals a doubling plus one add. */
int f(int a){return a*3;}
