; 64-bit multiplication, division and remainder. Arguments on the stack (first
; argument lowest, above the RETSZ-byte return address), result in btmp0/btmp1.
; Division follows C: truncation toward zero, the remainder has the dividend's
; sign, x / 0 = -1 (all bits set), x % 0 = x, the most negative value / -1 wraps.
; The divisions work on the caller's argument copies in place (the arguments
; belong to the callee). Changes only A, X, Y, the flags, r28-r31 and btmp0-btmp3.

	zpage	r28,r29,r30,r31,btmp0,btmp1,btmp2,btmp3

A1 = RETSZ+1
A2 = RETSZ+9

	section	text.far.mulint64
	global	___mulint64,___muluint64
; Product in btmp0/1, multiplicand in btmp2/3 (shifted left), multiplier in
; r28-r31 (shifted right until no bits are left): the multiplier is the operand
; with the smaller top word, so that short operands take few steps.
___mulint64:
___muluint64:
	stz	btmp0
	stz	btmp0+2
	stz	btmp0+4
	stz	btmp0+6
	lda	A1+6,s
	cmp	A2+6,s
	bcc	@first_smaller
	lda	A1,s
	sta	btmp2
	lda	A1+2,s
	sta	btmp2+2
	lda	A1+4,s
	sta	btmp2+4
	lda	A1+6,s
	sta	btmp2+6
	lda	A2,s
	sta	r28
	lda	A2+2,s
	sta	r29
	lda	A2+4,s
	sta	r30
	lda	A2+6,s
	sta	r31
	bra	@loop
@first_smaller:
	lda	A2,s
	sta	btmp2
	lda	A2+2,s
	sta	btmp2+2
	lda	A2+4,s
	sta	btmp2+4
	lda	A2+6,s
	sta	btmp2+6
	lda	A1,s
	sta	r28
	lda	A1+2,s
	sta	r29
	lda	A1+4,s
	sta	r30
	lda	A1+6,s
	sta	r31
@loop:
	lsr	r31
	ror	r30
	ror	r29
	ror	r28
	bcc	@skip
	clc
	lda	btmp0
	adc	btmp2
	sta	btmp0
	lda	btmp0+2
	adc	btmp2+2
	sta	btmp0+2
	lda	btmp0+4
	adc	btmp2+4
	sta	btmp0+4
	lda	btmp0+6
	adc	btmp2+6
	sta	btmp0+6
@skip:
	asl	btmp2
	rol	btmp2+2
	rol	btmp2+4
	rol	btmp2+6
	lda	r28
	ora	r29
	ora	r30
	ora	r31
	bne	@loop
	retf

	section	text.far.div64
	global	___divuint64,___moduint64,___divint64,___modint64

; Seen from udiv64 and the helpers below (called with jsr from an entry point):
DIVISOR = A2+2
DIVIDEND = A1+2

; Unsigned core: btmp0/1 = dividend on entry, quotient on exit; btmp2/3 =
; remainder on exit; the divisor stays in the caller's second argument. A trial
; difference goes to r28-r31 and is kept when it does not borrow; a carry out of
; the remainder's top bit forces the subtraction. Zero words at the top of the
; dividend are skipped first (16 steps each).
udiv64:
	stz	btmp2
	stz	btmp2+2
	stz	btmp2+4
	stz	btmp2+6
	ldx	#64
@skip_word:
	lda	btmp0+6
	bne	@loop
	cpx	#16
	beq	@loop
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
	bra	@skip_word
@loop:
	asl	btmp0
	rol	btmp0+2
	rol	btmp0+4
	rol	btmp0+6
	rol	btmp2
	rol	btmp2+2
	rol	btmp2+4
	rol	btmp2+6
	bcs	@force
	lda	btmp2
	sec
	sbc	DIVISOR,s
	sta	r28
	lda	btmp2+2
	sbc	DIVISOR+2,s
	sta	r29
	lda	btmp2+4
	sbc	DIVISOR+4,s
	sta	r30
	lda	btmp2+6
	sbc	DIVISOR+6,s
	bcc	@skip
@take:
	sta	btmp2+6
	lda	r28
	sta	btmp2
	lda	r29
	sta	btmp2+2
	lda	r30
	sta	btmp2+4
	inc	btmp0
@skip:
	dex
	bne	@loop
	rts
@force:
	lda	btmp2
	sec
	sbc	DIVISOR,s
	sta	r28
	lda	btmp2+2
	sbc	DIVISOR+2,s
	sta	r29
	lda	btmp2+4
	sbc	DIVISOR+4,s
	sta	r30
	lda	btmp2+6
	sbc	DIVISOR+6,s
	bra	@take

; btmp0/1 = the dividend.
dividend64:
	lda	DIVIDEND,s
	sta	btmp0
	lda	DIVIDEND+2,s
	sta	btmp0+2
	lda	DIVIDEND+4,s
	sta	btmp0+4
	lda	DIVIDEND+6,s
	sta	btmp0+6
	rts

; btmp0/1 = |dividend|; the divisor argument becomes |divisor|.
magnitudes64:
	jsr	@copy
	lda	btmp0+6
	bpl	@divisor
	jsr	negate64
@divisor:
	lda	DIVISOR+6,s
	bpl	@done
	lda	#0
	sec
	sbc	DIVISOR,s
	sta	DIVISOR,s
	lda	#0
	sbc	DIVISOR+2,s
	sta	DIVISOR+2,s
	lda	#0
	sbc	DIVISOR+4,s
	sta	DIVISOR+4,s
	lda	#0
	sbc	DIVISOR+6,s
	sta	DIVISOR+6,s
@done:
	rts
@copy:
	lda	DIVIDEND+2,s
	sta	btmp0
	lda	DIVIDEND+4,s
	sta	btmp0+2
	lda	DIVIDEND+6,s
	sta	btmp0+4
	lda	DIVIDEND+8,s
	sta	btmp0+6
	rts

; btmp0/1 = -btmp0/1.
negate64:
	lda	#0
	sec
	sbc	btmp0
	sta	btmp0
	lda	#0
	sbc	btmp0+2
	sta	btmp0+2
	lda	#0
	sbc	btmp0+4
	sta	btmp0+4
	lda	#0
	sbc	btmp0+6
	sta	btmp0+6
	rts

; btmp0/1 = btmp2/3.
remainder64:
	lda	btmp2
	sta	btmp0
	lda	btmp2+2
	sta	btmp0+2
	lda	btmp2+4
	sta	btmp0+4
	lda	btmp2+6
	sta	btmp0+6
	rts

___divuint64:
	lda	A2,s
	ora	A2+2,s
	ora	A2+4,s
	ora	A2+6,s
	beq	all_ones
	jsr	dividend64
	jsr	udiv64
	retf

___moduint64:
	jsr	dividend64
	jsr	udiv64
	jsr	remainder64
	retf

___divint64:
	lda	A2,s
	ora	A2+2,s
	ora	A2+4,s
	ora	A2+6,s
	beq	all_ones
	lda	A1+6,s
	eor	A2+6,s
	tay				; bit 15: sign of the quotient
	jsr	magnitudes64
	jsr	udiv64
	cpy	#$8000
	bcc	@done
	jsr	negate64
@done:
	retf

; The quotient of a division by zero: all bits set.
all_ones:
	lda	#$FFFF
	sta	btmp0
	sta	btmp0+2
	sta	btmp0+4
	sta	btmp0+6
	retf

___modint64:
	lda	A1+6,s
	tay				; the remainder takes the dividend's sign
	jsr	magnitudes64
	jsr	udiv64
	jsr	remainder64
	cpy	#$8000
	bcc	@done
	jsr	negate64
@done:
	retf
