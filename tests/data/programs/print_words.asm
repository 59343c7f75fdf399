; Output helpers of the data programs, linked with each of them.
	section	text
	global	print_hex
	global	print_newline

; Writes A as four hexadecimal digits and a blank (changes r2, r3).
print_hex:
	sta	r2
	lda	#4
	sta	r3
@digit:
	lda	r2
	and	#$f000
	xba
	lsr	a
	lsr	a
	lsr	a
	lsr	a
	cmp	#10
	bcc	@decimal
	adc	#'a'-11		; the carry is set: 'a' + digit - 10
	bra	@write
@decimal:
	adc	#'0'
@write:
	jsl	_putchar
	asl	r2
	asl	r2
	asl	r2
	asl	r2
	dec	r3
	bne	@digit
	lda	#' '
	jsl	_putchar
	rtl

print_newline:
	lda	#10
	jsl	_putchar
	rtl
