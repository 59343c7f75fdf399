; Reads the data of tables.c and prints it as 16-bit hexadecimal words, one
; line per object.
	zpage	_counter
	section	text
	global	_main
_main:
	; pts[0]: x, c, l (two words); pts[1]: x, l (two words)
	lda	>_pts
	jsl	print_hex
	lda	>_pts+2
	and	#$ff
	jsl	print_hex
	lda	>_pts+3
	jsl	print_hex
	lda	>_pts+5
	jsl	print_hex
	lda	>_pts+7
	jsl	print_hex
	lda	>_pts+10
	jsl	print_hex
	lda	>_pts+12
	jsl	print_hex
	jsl	print_newline
	; *pv and pv[1]
	lda	_pv
	sta	r0
	lda	_pv+2
	sta	r0+2
	lda	[r0]
	jsl	print_hex
	ldy	#2
	lda	[r0],y
	jsl	print_hex
	jsl	print_newline
	; *pm, then the string ps points to
	lda	_pm
	sta	r0
	lda	_pm+2
	sta	r0+2
	lda	[r0]
	and	#$ff
	jsl	print_hex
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
	jsl	print_newline
	; counter: its value and the high byte of its address (direct page: 0)
	lda	_counter
	jsl	print_hex
	lda	#<_counter
	xba
	and	#$ff
	jsl	print_hex
	jsl	print_newline
	; bf: the bit-field unit and c
	lda	_bf
	jsl	print_hex
	lda	_bf+2
	jsl	print_hex
	jsl	print_newline
	; big_zero (bss), tail[0], tail[9]
	lda	>_big_zero
	ora	>_big_zero+10
	jsl	print_hex
	lda	>_tail
	jsl	print_hex
	lda	>_tail+18
	jsl	print_hex
	jsl	print_newline
	; ll: lowest and highest word; f: both words
	lda	_ll
	jsl	print_hex
	lda	_ll+6
	jsl	print_hex
	lda	_f
	jsl	print_hex
	lda	_f+2
	jsl	print_hex
	jsl	print_newline
	; chosen (section of a pragma), limits
	lda	_chosen
	jsl	print_hex
	lda	_limits
	jsl	print_hex
	lda	_limits+2
	jsl	print_hex
	jsl	print_newline
	lda	#0
	rtl
