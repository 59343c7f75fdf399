; The first entry points of the C library: character I/O and exit through the
; simulator's host services. Each function has its own section so that only the
; ones a program calls are linked.

	section	text.far.putchar
	global	_putchar
; int putchar(int c): c in A; writes (unsigned char)c to standard output, returns it.
_putchar:
	wdm	$01
	and	#$FF
	retf

	section	text.far.getchar
	global	_getchar
; int getchar(void): the next byte of standard input (0-255), or -1 at end of input.
_getchar:
	wdm	$03
	retf

	section	text.far.exit
	global	_exit
; void exit(int status): ends the program with the low 8 bits of status.
_exit:
	wdm	$04
	stp
