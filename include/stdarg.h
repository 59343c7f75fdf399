/* stdarg.h: variable arguments.
   Arguments are pushed so that the first one has the lowest address; each takes a
   slot of its size rounded up to 2 bytes, after the default argument promotions
   (char and short are passed as int, float as double). The code generator turns a
   call of __va_start() into the address of the first unnamed argument (a bank-0
   stack address, widened to a far pointer outside the tiny model), so va_arg is plain
   pointer arithmetic over the slots. Name types after promotion in va_arg. */
#ifndef _STDARG_H
#define _STDARG_H

void *__va_start(void);

typedef char *va_list;

#define __va_slot(type) ((sizeof(type) + 1) / 2 * 2)

#define va_start(ap, last) ((void)((ap) = (va_list)__va_start()))
#define va_arg(ap, type) (*(type *)(((ap) += __va_slot(type)) - __va_slot(type)))
#define va_end(ap) ((void)((ap) = 0))
#if defined(__STDC_VERSION__) && __STDC_VERSION__ >= 199901L
#define va_copy(dest, src) ((void)((dest) = (src)))
#endif
#define __va_copy(dest, src) ((void)((dest) = (src)))

#endif
