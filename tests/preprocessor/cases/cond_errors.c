/*
 * Malformed conditionals: stray or repeated branches, broken expressions and unclosed groups.
 */
#else
#elif 1
#endif
#if 1
#else
#else
#elif 1
#endif
#if
taken
#endif
#if 0
#elif
dropped
#endif
#ifdef
#endif
#ifdef 3
#endif
#ifndef X Y
#endif
#if 1 +
#endif
#if (1
#endif
#if 1 ? 2
#endif
#if "s"
#endif
#define EMPTY
#if EMPTY
#endif
#if 1
#if 2
