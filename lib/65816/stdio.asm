; The first entry points of the C library: character I/O and exit through the
; simulator's host services. Each function has its own section so that only the
; ones a program calls are linked.

	zpage	r28,r29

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

	section	text.far.puts
	global	_puts
; int puts(const char *s): s in A (near) or A/X (far and huge: the bank in the low
; byte of X); writes s and a newline to standard output, returns 0.
_puts:
	sta	r28
.if tiny
	stz	r28+2
.else
	txa
	and	#$FF
	sta	r28+2
.endif
	ldy	#0
	sep	#$20
	a8
@next:
	lda	[r28],y
	beq	@end
	wdm	$01
	iny
	bne	@next
@end:
	lda	#10
	wdm	$01
	rep	#$20
	a16
	lda	#0
	retf

	section	text.far.exit
	global	_exit
; void exit(int status): ends the program with the low 8 bits of status.
_exit:
	wdm	$04
	stp
