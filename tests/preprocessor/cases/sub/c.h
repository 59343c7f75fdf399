/*
 * Captures this header's own line and file name, not the includer's.
 */
#ifndef C_H
#define C_H
int c = __LINE__; char *cf = __FILE__;
#endif
