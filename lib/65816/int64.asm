; 64-bit integer operations. Arguments are on the stack as the caller pushed them
; (first argument lowest, just above the return address of RETSZ bytes); the
; caller removes them. A long long result is returned in btmp0/btmp1 (8 bytes,
; little-endian), a comparison result as an int in A (-1, 0 or 1).
; Changes only A, X, Y, the flags, r28-r31 and btmp0-btmp3.

	zpage	r28,r29,r30,r31,btmp0,btmp1,btmp2,btmp3

A1 = RETSZ+1
A2 = RETSZ+9

	section	text.far.addint64
	global	___addint64
___addint64:
	clc
	lda	A1+0,s
	adc	A2+0,s
	sta	btmp0+0
	lda	A1+2,s
	adc	A2+2,s
	sta	btmp0+2
	lda	A1+4,s
	adc	A2+4,s
	sta	btmp0+4
	lda	A1+6,s
	adc	A2+6,s
	sta	btmp0+6
	retf

	section	text.far.subint64
	global	___subint64
___subint64:
	sec
	lda	A1+0,s
	sbc	A2+0,s
	sta	btmp0+0
	lda	A1+2,s
	sbc	A2+2,s
	sta	btmp0+2
	lda	A1+4,s
	sbc	A2+4,s
	sta	btmp0+4
	lda	A1+6,s
	sbc	A2+6,s
	sta	btmp0+6
	retf

	section	text.far.andint64
	global	___andint64
___andint64:
	lda	A1+0,s
	and	A2+0,s
	sta	btmp0+0
	lda	A1+2,s
	and	A2+2,s
	sta	btmp0+2
	lda	A1+4,s
	and	A2+4,s
	sta	btmp0+4
	lda	A1+6,s
	and	A2+6,s
	sta	btmp0+6
	retf

	section	text.far.orint64
	global	___orint64
___orint64:
	lda	A1+0,s
	ora	A2+0,s
	sta	btmp0+0
	lda	A1+2,s
	ora	A2+2,s
	sta	btmp0+2
	lda	A1+4,s
	ora	A2+4,s
	sta	btmp0+4
	lda	A1+6,s
	ora	A2+6,s
	sta	btmp0+6
	retf

	section	text.far.eorint64
	global	___eorint64
___eorint64:
	lda	A1+0,s
	eor	A2+0,s
	sta	btmp0+0
	lda	A1+2,s
	eor	A2+2,s
	sta	btmp0+2
	lda	A1+4,s
	eor	A2+4,s
	sta	btmp0+4
	lda	A1+6,s
	eor	A2+6,s
	sta	btmp0+6
	retf

	section	text.far.notint64
	global	___notint64
; Bitwise complement (the compiler asks for it by the name pattern of its operations).
___notint64:
	lda	A1+0,s
	eor	#$FFFF
	sta	btmp0+0
	lda	A1+2,s
	eor	#$FFFF
	sta	btmp0+2
	lda	A1+4,s
	eor	#$FFFF
	sta	btmp0+4
	lda	A1+6,s
	eor	#$FFFF
	sta	btmp0+6
	retf

	section	text.far.negint64
	global	___negint64
___negint64:
	sec
	lda	#0
	sbc	A1+0,s
	sta	btmp0+0
	lda	#0
	sbc	A1+2,s
	sta	btmp0+2
	lda	#0
	sbc	A1+4,s
	sta	btmp0+4
	lda	#0
	sbc	A1+6,s
	sta	btmp0+6
	retf

	section	text.far.cmpsint64
	global	___cmpsint64
; Words compared from the top; the signed form flips the sign bits so that
; an unsigned comparison of the top words orders them as signed values.
___cmpsint64:
	lda	A1+6,s
	eor	#$8000
	sta	r28
	lda	A2+6,s
	eor	#$8000
	sta	r30
	lda	r28
	cmp	r30
	bne	@decide
	lda	A1+4,s
	cmp	A2+4,s
	bne	@decide
	lda	A1+2,s
	cmp	A2+2,s
	bne	@decide
	lda	A1+0,s
	cmp	A2+0,s
	bne	@decide
	lda	#0
	retf
@decide:
	bcc	@less
	lda	#1
	retf
@less:
	lda	#$FFFF
	retf

	section	text.far.cmpuint64
	global	___cmpuint64
; Words compared from the top; the signed form flips the sign bits so that
; Words compared from the top as unsigned numbers.
___cmpuint64:
	lda	A1+6,s
	cmp	A2+6,s
	bne	@decide
	lda	A1+4,s
	cmp	A2+4,s
	bne	@decide
	lda	A1+2,s
	cmp	A2+2,s
	bne	@decide
	lda	A1+0,s
	cmp	A2+0,s
	bne	@decide
	lda	#0
	retf
@decide:
	bcc	@less
	lda	#1
	retf
@less:
	lda	#$FFFF
	retf
