; 32-bit division and remainder in software, C semantics as for 16 bits:
; truncation toward zero, remainder with the dividend's sign, x / 0 = -1 (all
; bits set), x % 0 = x, and the most negative value / -1 wraps.
;
; Arguments r0/r1 (dividend) and r2/r3 (divisor); result in A (low word) and X
; (high word). Changes only A, X, Y, the flags, r28-r31 and btmp0-btmp1.

	zpage	r0,r1,r2,r3,r28,r29,r30,r31,btmp0,btmp1

	section	text.far.div32
	global	___divuint32,___moduint32,___divuint32wo,___moduint32wo
	global	___divint32,___modint32,___divint32wo,___modint32wo

; Unsigned core: r28/r29 = dividend on entry, quotient on exit; btmp0 = divisor;
; r30/r31 = remainder on exit. A dividend below 65536 needs only 16 steps: its low
; word is moved up first.
udiv32:
	stz	r30
	stz	r30+2
	ldx	#32
	lda	r28+2
	bne	@loop
	lda	r28
	sta	r28+2
	stz	r28
	ldx	#16
@loop:
	asl	r28
	rol	r28+2
	rol	r30
	rol	r30+2
	bcs	@force
	lda	r30
	sec
	sbc	btmp0
	tay
	lda	r30+2
	sbc	btmp0+2
	bcc	@skip
	sta	r30+2
	sty	r30
	inc	r28
@skip:
	dex
	bne	@loop
	rts
@force:
	lda	r30
	sec
	sbc	btmp0
	sta	r30
	lda	r30+2
	sbc	btmp0+2
	sta	r30+2
	inc	r28
	dex
	bne	@loop
	rts

; Copies of the arguments for the core.
uargs32:
	lda	r0
	sta	r28
	lda	r0+2
	sta	r28+2
	lda	r2
	sta	btmp0
	lda	r2+2
	sta	btmp0+2
	rts

; Magnitudes of the arguments for the core.
sargs32:
	lda	r0
	sta	r28
	lda	r0+2
	sta	r28+2
	bpl	@d
	lda	#0
	sec
	sbc	r28
	sta	r28
	lda	#0
	sbc	r28+2
	sta	r28+2
@d:
	lda	r2
	sta	btmp0
	lda	r2+2
	sta	btmp0+2
	bpl	@e
	lda	#0
	sec
	sbc	btmp0
	sta	btmp0
	lda	#0
	sbc	btmp0+2
	sta	btmp0+2
@e:
	rts

___divuint32wo:
___divuint32:
	lda	r2
	ora	r2+2
	beq	@byzero
	jsr	uargs32
	jsr	udiv32
	lda	r28
	ldx	r28+2
	retf
@byzero:
	lda	#$FFFF
	tax
	retf

___moduint32wo:
___moduint32:
	jsr	uargs32
	jsr	udiv32
	lda	r30
	ldx	r30+2
	retf

___divint32wo:
___divint32:
	lda	r2
	ora	r2+2
	beq	@byzero
	lda	r0+2
	eor	r2+2
	sta	btmp1			; bit 15: sign of the quotient
	jsr	sargs32
	jsr	udiv32
	lda	btmp1
	bmi	@negate
	lda	r28
	ldx	r28+2
	retf
@negate:
	lda	#0
	sec
	sbc	r28
	tay
	lda	#0
	sbc	r28+2
	tax
	tya
	retf
@byzero:
	lda	#$FFFF
	tax
	retf

___modint32wo:
___modint32:
	lda	r0+2
	sta	btmp1			; the remainder takes the dividend's sign
	jsr	sargs32
	jsr	udiv32
	lda	btmp1
	bmi	@negate
	lda	r30
	ldx	r30+2
	retf
@negate:
	lda	#0
	sec
	sbc	r30
	tay
	lda	#0
	sbc	r30+2
	tax
	tya
	retf
