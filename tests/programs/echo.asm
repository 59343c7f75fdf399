; Copies standard input to standard output with getchar/putchar; returns the
; number of bytes copied.
	section	bss
count:
	reserve	2

	section	text
	global	_main
_main:
@next:
	jsl	_getchar
	cmp	#$FFFF
	beq	@done
	jsl	_putchar
	inc	count
	bra	@next
@done:
	lda	count
	rtl
