/*
 * Passes a double for %d to a printflike function three times, changing the dontwarn state between
 * calls.
 */
#pragma opt 0
int myp(const char *, ...);
_Pragma("printflike myp")
void f(void)
{
#pragma something unknown
  myp("%d", 1.0);
#pragma dontwarn 163
#pragma dontwarn 214
  myp("%d", 2.0);
#pragma popwarn
  myp("%d", 3.0);
#pragma popwarn
}
#pragma warnings 51
