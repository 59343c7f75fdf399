/* Enumerations with implicit values (C is 6), a trailing comma, a repeated A, an undeclared value
   and a missing comma. */
enum e { A, B = 5, C };
enum f { D, E, };
enum { A };
enum g { F = n };
enum h { G H };
int after;
