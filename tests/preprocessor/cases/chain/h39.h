/*
 * Ends the include chain, so v39 is the first variable declared.
 */
#ifndef H39
#define H39
#define DEPTH 40
int v39;
#endif
