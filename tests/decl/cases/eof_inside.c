/* The input ends after a declarator, before any semicolon. */
int x
