/*
 * Only b is guarded; after_guard is declared again on each inclusion.
 */
#ifndef B_H
#define B_H
int b;
#endif
int after_guard;
