/* Declares a file-scope array whose size is a variable, not a constant expression. */
extern int n;
int fileva[n];
