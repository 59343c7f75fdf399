#define ONE 1
#if ONE
a
#elif 1/0
b
#else
c
#endif
#if 0
# if garbage ( "don't
# else
# endif
#elif defined(ONE) && !defined UNDEF
d
#endif
#ifdef ONE
e
#else
f
#endif
#ifndef ONE
g
#elif ONE + 1 == 2
h
#endif
#if -1 > 0u
i
#endif
#if 1 ? 2 : (1/0)
j
#endif
#if 0
#else
#else
#elif 1
#endif
#if 1, 2
k
#endif
#if FOO
l
#endif
