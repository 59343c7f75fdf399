/* stdbool.h: the boolean type. C89 has no _Bool, so there bool is unsigned char. */
#ifndef _STDBOOL_H
#define _STDBOOL_H

#if defined(__STDC_VERSION__) && __STDC_VERSION__ >= 199901L
#define bool _Bool
#else
#define bool unsigned char
#endif
#define true  1
#define false 0
#define __bool_true_false_are_defined 1

#endif
