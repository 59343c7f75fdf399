; Software multiplication. The low bits of a product do not depend on signedness,
; so the signed and unsigned names share one routine.
;
; Interface (result; arguments; all other registers except A, X, Y, the flags,
; r28-r31 and btmp0-btmp3 are preserved, the argument registers included):
;   ___mulint8                   char in A (high byte 0);  r0, r1 (low bytes)
;   ___mulint16, ___muluint16    int in A;                r0, r1
;   ___mulint32, ___muluint32    long in A (low), X (high); r2/r3, r4/r5

	zpage	r0,r1,r2,r3,r4,r5,r28,r29,r30,r31,btmp0

	section	text.far.mulint8
	global	___mulint8
___mulint8:
	lda	r1
	and	#$FF
	sta	r30
	lda	r0
	sta	r28
	lda	#0
@loop:
	lsr	r30
	bcc	@skip
	clc
	adc	r28
@skip:
	asl	r28
	ldx	r30
	bne	@loop
	and	#$FF
	retf

	section	text.far.mulint16
	global	___mulint16,___muluint16
; Shift-and-add over the bits of the (unsigned) smaller operand, which goes to r30;
; stops as soon as no bits are left.
___mulint16:
___muluint16:
	lda	r0
	cmp	r1
	bcc	@r0_smaller
	sta	r28
	lda	r1
	sta	r30
	lda	#0
	bra	@loop
@r0_smaller:
	sta	r30
	lda	r1
	sta	r28
	lda	#0
@loop:
	lsr	r30
	bcc	@skip
	clc
	adc	r28
@skip:
	asl	r28
	ldx	r30
	bne	@loop
	retf

	section	text.far.mulint32
	global	___mulint32,___muluint32
; Multiplicand in r28/r29 (shifted left), multiplier in r30/r31 (shifted right):
; the multiplier is the operand with the smaller high word, so that short operands
; take few steps. Product accumulated in btmp0.
___mulint32:
___muluint32:
	lda	r2+2
	cmp	r4+2
	bcc	@r2_smaller
	sta	r28+2
	lda	r2
	sta	r28
	lda	r4
	sta	r30
	lda	r4+2
	sta	r30+2
	bra	@start
@r2_smaller:
	sta	r30+2
	lda	r2
	sta	r30
	lda	r4
	sta	r28
	lda	r4+2
	sta	r28+2
@start:
	stz	btmp0
	stz	btmp0+2
@loop:
	lsr	r30+2
	ror	r30
	bcc	@skip
	clc
	lda	btmp0
	adc	r28
	sta	btmp0
	lda	btmp0+2
	adc	r28+2
	sta	btmp0+2
@skip:
	asl	r28
	rol	r28+2
	lda	r30
	ora	r30+2
	bne	@loop
	lda	btmp0
	ldx	btmp0+2
	retf
