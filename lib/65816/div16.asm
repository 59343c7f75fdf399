; 16-bit division and remainder in software, with C semantics: the quotient is
; truncated toward zero and the remainder has the sign of the dividend.
; Division by zero: x / 0 = -1 (all bits set, 65535 unsigned) and x % 0 = x.
; -32768 / -1 wraps to -32768 (remainder 0).
;
; Arguments r0 (dividend) and r1 (divisor), result in A. Changes only A, X, Y,
; the flags and r28-r31. The "wo" names (which never use the multiply/divide
; unit, for code that must leave it alone) are the same routines.

	zpage	r0,r1,r28,r29,r30,r31

	section	text.far.div16
	global	___divuint16,___moduint16,___divuint16wo,___moduint16wo
	global	___divint16,___modint16,___divint16wo,___modint16wo
	global	___udiv16far

; Unsigned core: r28 = dividend on entry and quotient on exit, r30 = divisor,
; remainder in A. Restoring division, one quotient bit per step; the carry out of
; the remainder's top bit forces a subtraction (divisors of $8000 and above).
; A dividend below 256 needs only 8 steps: its low byte is moved up first.
udiv16:
	ldx	#16
	lda	r28
	cmp	#256
	bcs	@start
	xba
	sta	r28
	ldx	#8
@start:
	lda	#0
@loop:
	asl	r28
	rol	a
	bcs	@take
	cmp	r30
	bcc	@skip
@take:
	sbc	r30
	inc	r28
@skip:
	dex
	bne	@loop
	rts

; The same core for the other files (the fallback of the multiply/divide unit).
___udiv16far:
	jsr	udiv16
	retf

___divuint16wo:
___divuint16:
	lda	r1
	beq	@byzero
	sta	r30
	lda	r0
	sta	r28
	jsr	udiv16
	lda	r28
	retf
@byzero:
	lda	#$FFFF
	retf

___moduint16wo:
___moduint16:
	lda	r0
	sta	r28
	lda	r1
	sta	r30
	jsr	udiv16
	retf

; Magnitudes of r0 and r1 into r28 and r30.
sabs16:
	lda	r0
	bpl	@d
	eor	#$FFFF
	ina
@d:
	sta	r28
	lda	r1
	bpl	@e
	eor	#$FFFF
	ina
@e:
	sta	r30
	rts

___divint16wo:
___divint16:
	lda	r1
	beq	@byzero
	eor	r0
	tay			; bit 15: sign of the quotient
	jsr	sabs16
	jsr	udiv16
	lda	r28
	cpy	#$8000
	bcc	@done
	eor	#$FFFF
	ina
@done:
	retf
@byzero:
	lda	#$FFFF
	retf

___modint16wo:
___modint16:
	ldy	r0			; the remainder takes the dividend's sign
	jsr	sabs16
	jsr	udiv16
	cpy	#$8000
	bcc	@done
	eor	#$FFFF
	ina
@done:
	retf
