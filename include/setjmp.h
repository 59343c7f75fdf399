/* setjmp.h: non-local jumps. A jmp_buf holds the stack pointer, the return address
   of setjmp and the zero-page registers r0-r27 (which include every register a
   function may keep across calls, whatever volatile-regs says, and the frame
   pointer); longjmp puts them back and returns from setjmp once more. */
#ifndef _SETJMP_H
#define _SETJMP_H

/* 2 bytes of stack pointer, 4 of return address, 56 of registers. */
typedef int jmp_buf[31];

int setjmp(jmp_buf env);
void longjmp(jmp_buf env, int value);

#endif
