; Reads the data of tables_tiny.c through its near pointers and prints it as
; 16-bit hexadecimal words.
	section	text
	global	_main
_main:
	; *pt
	lda	_pt
	sta	r0
	lda	(r0)
	jsr	hex
	; n1.value, n1.next->value, n2.next
	lda	_n1
	jsr	hex
	lda	_n1+2
	sta	r0
	lda	(r0)
	jsr	hex
	lda	_n2+2
	jsr	hex
	jsr	newline
	; *pk, d (four words), buf
	lda	_pk
	sta	r0
	lda	(r0)
	jsr	hex
	lda	_d
	jsr	hex
	lda	_d+2
	jsr	hex
	lda	_d+4
	jsr	hex
	lda	_d+6
	jsr	hex
	lda	_buf
	ora	_buf+3
	jsr	hex
	jsr	newline
	lda	#0
	rtl

; Writes A as four hexadecimal digits and a blank.
hex:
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
	rts

newline:
	lda	#10
	jsl	_putchar
	rts
