; Program arguments with near pointers and jsr/rts calls.
; main as compiled code with mainargs calls it: initmainargs on entry, then argc in
; A and argv (2-byte pointers) in the first stack parameter. Prints argc, whether
; argv[0] (the image name) is non-empty, and argv[1..] one per line until the null
; entry; returns argc.
	zpage	r0,r1,r2,r4,r5
	section	text
	global	_main
_main:
	jsr	initmainargs
	sta	r2
	lda	3,s
	sta	r0
	lda	#0
	sta	r0+2
	lda	r2
	clc
	adc	#'0'
	jsr	_putchar
	lda	[r0]
	sta	r4
	lda	#0
	sta	r4+2
	lda	[r4]
	and	#$FF
	beq	@entry
	lda	#'+'
	jsr	_putchar
@entry:
	lda	#10
	jsr	_putchar
	lda	r0
	clc
	adc	#2
	sta	r0
	lda	[r0]
	sta	r4
	lda	#0
	sta	r4+2
	ora	r4
	beq	@end
	ldy	#0
@char:
	lda	[r4],y
	and	#$FF
	beq	@entry
	phy
	jsr	_putchar
	ply
	iny
	bra	@char
@end:
	lda	r2
	rts
