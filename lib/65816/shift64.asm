; 64-bit shifts: the value (8 bytes) and the count (an int) on the stack, result in
; btmp0/btmp1. Whole words move first, the remaining bits one at a time. Counts
; outside 0-63 (also negative ones) shift everything out: the result is 0, or for
; the arithmetic right shift the sign in every bit.
; Changes only A, X, Y, the flags, r28-r31 and btmp0-btmp1.

	zpage	r28,btmp0,btmp1

A1 = RETSZ+1
COUNT = RETSZ+9

	section	text.far.shift64
	global	___lslint64,___lsruint64,___lsrint64
___lslint64:
	jsr	load64
@words:
	cpx	#16
	bcc	@bits
	lda	btmp0+4
	sta	btmp0+6
	lda	btmp0+2
	sta	btmp0+4
	lda	btmp0
	sta	btmp0+2
	stz	btmp0
	txa
	sec
	sbc	#16
	tax
	bra	@words
@bits:
	cpx	#0
	beq	@done
@bit:
	asl	btmp0
	rol	btmp0+2
	rol	btmp0+4
	rol	btmp0+6
	dex
	bne	@bit
@done:
	retf

; Copies the value into btmp0/btmp1 and the count, limited to 64, into X.
; (Called with jsr: the caller's stack offsets are 2 further away.)
load64:
	lda	A1+2,s
	sta	btmp0
	lda	A1+4,s
	sta	btmp0+2
	lda	A1+6,s
	sta	btmp0+4
	lda	A1+8,s
	sta	btmp0+6
	lda	COUNT+2,s
	cmp	#64
	bcc	@ok
	lda	#64
@ok:
	tax
	rts

___lsruint64:
	jsr	load64
@words:
	cpx	#16
	bcc	@bits
	lda	btmp0+2
	sta	btmp0
	lda	btmp0+4
	sta	btmp0+2
	lda	btmp0+6
	sta	btmp0+4
	stz	btmp0+6
	txa
	sec
	sbc	#16
	tax
	bra	@words
@bits:
	cpx	#0
	beq	@done
@bit:
	lsr	btmp0+6
	ror	btmp0+4
	ror	btmp0+2
	ror	btmp0
	dex
	bne	@bit
@done:
	retf


; Arithmetic shift: r28 holds the sign word that fills from the top.
___lsrint64:
	jsr	load64
	lda	btmp0+6
	asl	a
	lda	#0
	bcc	@fill
	lda	#$FFFF
@fill:
	sta	r28
@words:
	cpx	#16
	bcc	@bits
	lda	btmp0+2
	sta	btmp0
	lda	btmp0+4
	sta	btmp0+2
	lda	btmp0+6
	sta	btmp0+4
	lda	r28
	sta	btmp0+6
	txa
	sec
	sbc	#16
	tax
	bra	@words
@bits:
	cpx	#0
	beq	@done
@bit:
	lda	btmp0+6
	asl	a
	ror	btmp0+6
	ror	btmp0+4
	ror	btmp0+2
	ror	btmp0
	dex
	bne	@bit
@done:
	retf

