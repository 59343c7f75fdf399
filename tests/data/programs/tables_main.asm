; Reads the data of tables.c and prints it as 16-bit hexadecimal words, one
; line per object.
	zpage	_counter
	section	text
	global	_main
_main:
	; pts[0]: x, c, l (two words); pts[1]: x, l (two words)
	lda	>_pts
	jsr	hex
	lda	>_pts+2
	and	#$ff
	jsr	hex
	lda	>_pts+3
	jsr	hex
	lda	>_pts+5
	jsr	hex
	lda	>_pts+7
	jsr	hex
	lda	>_pts+10
	jsr	hex
	lda	>_pts+12
	jsr	hex
	jsr	newline
	; *pv and pv[1]
	lda	_pv
	sta	r0
	lda	_pv+2
	sta	r0+2
	lda	[r0]
	jsr	hex
	ldy	#2
	lda	[r0],y
	jsr	hex
	jsr	newline
	; *pm, then the string ps points to
	lda	_pm
	sta	r0
	lda	_pm+2
	sta	r0+2
	lda	[r0]
	and	#$ff
	jsr	hex
	lda	_ps
	sta	r0
	lda	_ps+2
	sta	r0+2
	stz	r4
@string:
	ldy	r4
	lda	[r0],y
	and	#$ff
	beq	@string_end
	jsl	_putchar
	inc	r4
	bra	@string
@string_end:
	jsr	newline
	; counter: its value and the high byte of its address (direct page: 0)
	lda	_counter
	jsr	hex
	lda	#<_counter
	xba
	and	#$ff
	jsr	hex
	jsr	newline
	; bf: the bit-field unit and c
	lda	_bf
	jsr	hex
	lda	_bf+2
	jsr	hex
	jsr	newline
	; big_zero (bss), tail[0], tail[9]
	lda	>_big_zero
	ora	>_big_zero+10
	jsr	hex
	lda	>_tail
	jsr	hex
	lda	>_tail+18
	jsr	hex
	jsr	newline
	; ll: lowest and highest word; f: both words
	lda	_ll
	jsr	hex
	lda	_ll+6
	jsr	hex
	lda	_f
	jsr	hex
	lda	_f+2
	jsr	hex
	jsr	newline
	; chosen (section of a pragma), limits
	lda	_chosen
	jsr	hex
	lda	_limits
	jsr	hex
	lda	_limits+2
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
