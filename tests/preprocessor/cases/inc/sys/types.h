/*
 * Declares first_types, then continues the search in later include directories.
 */
#ifndef TYPES_H
#define TYPES_H
typedef int first_types;
#include_next <sys/types.h>
#endif
