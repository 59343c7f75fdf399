/* stdnoreturn.h: the function specifier _Noreturn under its lower-case name. */
#ifndef _STDNORETURN_H
#define _STDNORETURN_H

#define noreturn _Noreturn

#endif
