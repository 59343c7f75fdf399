; getchar first returns the byte that ungetc left in stdin (___stdin+2), then reads
; the host's input; at the end it returns -1 and sets stdin's end flag (bit 0 of
; ___stdin+1). Writes "qab!" and ends with status 0.
	section	text
	global	_main
_main:
	lda	#'q'
	sta	!___stdin+2
@next:
	jsl	_getchar
	cmp	#$FFFF
	beq	@end
	jsl	_putchar
	bra	@next
@end:
	lda	!___stdin+2
	cmp	#$FFFF
	bne	@bad
	lda	!___stdin+1
	and	#1
	beq	@bad
	lda	#'!'
	jsl	_putchar
	lda	#0
	rtl
@bad:
	lda	#1
	rtl
