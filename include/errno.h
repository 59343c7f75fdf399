/* errno.h: error numbers. errno is one int of the C library; the functions that
   report errors (strtol and its family, strtod, malloc and its relatives, fopen)
   set it and never clear it. */
#ifndef _ERRNO_H
#define _ERRNO_H

extern int errno;

#define EDOM   33
#define ERANGE 34
#define EILSEQ 84
#define ENOMEM 12
#define EINVAL 22

#endif
