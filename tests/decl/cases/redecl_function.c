/* Declares v as an object and then as a function, followed by an unrelated declaration. */
int v;
int v(void);
int after;
