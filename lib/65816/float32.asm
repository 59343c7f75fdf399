; Software floating point in the default 4-byte format (configurations without
; ieee and msfp4). A number is x = m * 2^e with 0.5 <= |m| < 1: byte b0 is
; e + 127, bytes b1 b2 b3 hold trunc(m * 2^23) as a 24-bit two's-complement number,
; high byte first; zero is four zero bytes. In a register pair the bytes lie in
; address order, so the low word is b0 | b1 << 8 (the mantissa's sign is its bit
; 15) and the high word b2 | b3 << 8.
;
; Results are rounded to nearest, ties to even. Overflow gives the largest
; magnitude of the right sign, underflow gives zero, x / 0 the largest magnitude with the sign of
; x (positive for 0 / 0). Inputs whose mantissa is not normalized are normalized
; first, so every bit pattern stands for signed24(b1:b2:b3) * 2^(b0 - 150).
;
; Interface (all binary routines take the first operand in r2/r3 and the second
; in r0/r1; a float result is in A (low word) and X (high word)):
;   ___addflt32, ___subflt32 (first - second), ___mulflt32, ___divflt32 (first /
;   second), ___cmpsflt32 (A = -1, 0 or 1: first less, equal, greater);
;   ___negflt32: float in r0/r1;
;   ___sint16toflt32, ___uint16toflt32: int in r0;
;   ___sint32toflt32, ___uint32toflt32: long in r0/r1;
;   ___flt32tosint16, ___flt32touint16 (int in A), ___flt32tosint32,
;   ___flt32touint32 (long in A/X): float in r0/r1; truncation toward zero,
;   values out of the type's range saturate to its limits (negative values give 0
;   for the unsigned types);
;   ___sint64toflt32, ___uint64toflt32 (float in A/X) and ___flt32tosint64,
;   ___flt32touint64 (btmp0/btmp1): the argument on the stack in every
;   configuration (removed by the caller).
; With oldfp every float argument (and the long of ___[su]int32toflt32) comes on
; the stack instead, the first lowest, removed by the caller, and float results go
; to r0/r1 as well as A/X.
; Changes only A, X, Y, the flags, r28-r31 and btmp0-btmp3 (and r0/r1 for a float
; result with oldfp).
;
; Unpacked operands (the helpers in the flt32core section): operand 0 at offset
; X = 0, operand 1 at X = 4 of
;   r28/r29,x  W: the magnitude, normalized to $40000000-$7FFFFFFF (0 for zero),
;              the 23 mantissa bits in bits 30-8 and 8 guard bits below;
;   btmp0,x    E: the exponent byte as a signed word, x = W / 2^31 * 2^(E - 127)
;              (-32768 for zero, so that zero compares below every magnitude);
;   btmp0+2,x  S: the sign in bit 15.
; So operand 0 is W r28/r29, E btmp0, S btmp0+2, and operand 1 W r30/r31, E
; btmp1, S btmp1+2; btmp2 and btmp3 are free for the routines.

.ifn ieee
.ifn msfp4

	zpage	r0,r1,r2,r3,r28,r29,r30,r31,btmp0,btmp1,btmp2,btmp3

; Where the routines find their floating arguments, as offsets from r0 (the zero-page
; registers need not start at address 0 of the direct page): with
; oldfp the arguments come on the stack and ___flt32args2 / ___flt32args1 copy them
; to btmp2 (first) and btmp3 (second) first.
.if oldfp
FIRST = $48			; btmp2
SECOND = $4C			; btmp3
UNARY = $48			; btmp2
.else
FIRST = 4			; r2
SECOND = 0			; r0
UNARY = 0			; r0
.endif

	section	text.far.flt32core
	global	___flt32unpack2,___flt32unpack1,___flt32unpackay,___flt32pack
.if oldfp
	global	___flt32args2,___flt32args1

; The stack arguments of the routine that calls these (with callf, first thing on
; entry): the first float to btmp2, the second to btmp3.
___flt32args2:
	lda	RETSZ+RETSZ+5,s
	sta	btmp3
	lda	RETSZ+RETSZ+7,s
	sta	btmp3+2
___flt32args1:
	lda	RETSZ+RETSZ+1,s
	sta	btmp2
	lda	RETSZ+RETSZ+3,s
	sta	btmp2+2
	retf
.endif

; The two operands of a binary routine: the first (r2/r3) to operand 0, the second
; (r0/r1) to operand 1.
___flt32unpack2:
	ldx	#4
	lda	r0+SECOND
	ldy	r0+SECOND+2
	jsr	unpack
	ldx	#0
	lda	r0+FIRST
	ldy	r0+FIRST+2
	jsr	unpack
	retf

; The argument of a unary routine (r0/r1) to operand 0.
___flt32unpack1:
	ldx	#0
	lda	r0+UNARY
	ldy	r0+UNARY+2
	jsr	unpack
	retf

; A = low word, Y = high word of a packed number, to operand 0.
___flt32unpackay:
	ldx	#0
	jsr	unpack
	retf

; A = low word, Y = high word of a packed number; X = the operand's offset.
unpack:
	sta	btmp0+2,x
	and	#$00FF
	sta	btmp0,x
	tya
	and	#$FF00
	sta	r28,x			; W bits 15-8: b3
	tya
	and	#$00FF
	sta	r28+2,x
	lda	btmp0+2,x
	and	#$FF00
	ora	r28+2,x
	sta	r28+2,x			; W bits 31-16: b1 b2
	lda	btmp0+2,x
	bpl	norm
	lda	#0			; the magnitude of a negative mantissa
	sec
	sbc	r28,x
	sta	r28,x
	lda	#0
	sbc	r28+2,x
	sta	r28+2,x
	; fall through

; Normalizes W of the operand at X (below 2^32) to $40000000-$7FFFFFFF and moves
; E to match; a zero W gets E = -32768. Shifts by words and bytes first.
norm:
	lda	r28+2,x
	bmi	@right
	bne	@bytes
	lda	r28,x
	beq	@zero
	sta	r28+2,x
	stz	r28,x
	lda	btmp0,x
	sec
	sbc	#16
	sta	btmp0,x
	bra	norm			; the old low word may have its top bit set
@bytes:
	lda	r28+2,x
	cmp	#$0040
	bcs	@bits
	lda	r28+1,x			; W < 2^22: shift left by 8
	sta	r28+2,x
	lda	r28,x
	xba
	and	#$FF00
	sta	r28,x
	lda	btmp0,x
	sec
	sbc	#8
	sta	btmp0,x
	bra	@bytes
@bits:
	lda	r28+2,x
	cmp	#$4000
	bcs	@done
	asl	r28,x
	rol	r28+2,x
	dec	btmp0,x
	bra	@bits
@done:
	rts
@right:
	lsr	r28+2,x			; W >= 2^31 (a carry of an addition, an
	ror	r28,x			; unsigned long, the mantissa $800000): one step,
	inc	btmp0,x			; the bit shifted out kept as a sticky bit
	bcc	@exact
	lda	r28,x
	ora	#1
	sta	r28,x
@exact:
	rts
@zero:
	lda	#$8000
	sta	btmp0,x
	rts

; Packs operand 0 into A (low word) and X (high word): normalizes it, rounds it
; to nearest, ties to even, on the guard bits (bit 7 the rounding bit, bits 6-0
; sticky), saturates an exponent above 255 and flushes one below 0 to zero.
; Routines jump here (jml) with their caller's return address on the stack.
___flt32pack:
	ldx	#0
	jsr	norm
	lda	r28
	ora	r28+2
	beq	@zero
	lda	r28
	and	#$00FF
	cmp	#$0080
	bcc	@rounded
	bne	@up
	lda	r28			; a tie: up only to an even mantissa
	bit	#$0100
	beq	@rounded
@up:
	lda	r28
	clc
	adc	#$0100
	sta	r28
	bcc	@rounded
	inc	r28+2
	bpl	@rounded
	lda	#$4000			; 2^31: the mantissa $400000, one exponent up
	sta	r28+2
	inc	btmp0
@rounded:
	lda	btmp0
	bmi	@zero
	cmp	#$0100
	bcs	@huge
@compose:
	lda	r28
	and	#$FF00
	sta	r28
	lda	btmp0+2
	bpl	@bytes
	lda	#0
	sec
	sbc	r28
	sta	r28
	lda	#0
	sbc	r28+2
	sta	r28+2
@bytes:
	lda	r28+1			; W bits 23-8 = b3 b2
	xba
	tax
	lda	r28+2
	and	#$FF00			; b1
	ora	btmp0			; b0
.if oldfp
	sta	r0			; with oldfp float results go to r0/r1
	stx	r1
.endif
	retf
@huge:
	lda	#$FF00
	sta	r28
	lda	#$7FFF
	sta	r28+2
	lda	#$00FF
	sta	btmp0
	bra	@compose
@zero:
	lda	#0
	tax
.if oldfp
	sta	r0
	stx	r1
.endif
	retf

; ---------------------------------------------------------------------------------
	section	text.far.addflt32
	global	___addflt32,___subflt32

___subflt32:
.if oldfp
	callf	___flt32args2
.endif
	callf	___flt32unpack2
	lda	btmp1+2
	eor	#$8000
	sta	btmp1+2
	bra	add

___addflt32:
.if oldfp
	callf	___flt32args2
.endif
	callf	___flt32unpack2

; Operand 0 + operand 1. The operand with the smaller exponent is shifted right;
; the bits it loses are kept as a sticky bit in bit 0, which makes the rounding
; of a difference exact (the guard bits keep it below the result's last bit).
add:
	lda	r30
	ora	r30+2
	beq	@pack0			; x + 0 = x
	lda	r28
	ora	r28+2
	bne	@both
	lda	r30			; 0 + y = y
	sta	r28
	lda	r30+2
	sta	r28+2
	lda	btmp1
	sta	btmp0
	lda	btmp1+2
	sta	btmp0+2
@pack0:
	jmp	>___flt32pack
@both:
	lda	btmp0
	sec
	sbc	btmp1
	bpl	@align
	ldx	#2			; operand 1 has the larger exponent: swap
@swap:
	lda	r28,x
	ldy	r30,x
	sta	r30,x
	sty	r28,x
	lda	btmp0,x
	ldy	btmp1,x
	sta	btmp1,x
	sty	btmp0,x
	dex
	dex
	bpl	@swap
	lda	btmp0
	sec
	sbc	btmp1
@align:
	stz	btmp2			; sticky bits
	cmp	#32
	bcc	@shift
	lda	#1			; everything is shifted out
	sta	r30
	stz	r30+2
	bra	@combine
@shift:
	tay
	cpy	#16
	bcc	@by8
	lda	r30
	sta	btmp2
	lda	r30+2
	sta	r30
	stz	r30+2
	tya
	sbc	#16
	tay
@by8:
	cpy	#8
	bcc	@by1
	lda	r30
	and	#$00FF
	tsb	btmp2
	lda	r30+1
	sta	r30
	lda	r30+3
	and	#$00FF
	sta	r30+2
	tya
	sbc	#8
	tay
@by1:
	cpy	#0
	beq	@sticky
@bit:
	lsr	r30+2
	ror	r30
	bcc	@kept
	lda	#1
	tsb	btmp2
@kept:
	dey
	bne	@bit
@sticky:
	lda	btmp2
	beq	@combine
	lda	#1
	tsb	r30
@combine:
	lda	btmp0+2
	eor	btmp1+2
	bmi	@subtract
	clc
	lda	r28
	adc	r30
	sta	r28
	lda	r28+2
	adc	r30+2
	sta	r28+2
@pack:
	jmp	>___flt32pack
@subtract:
	sec
	lda	r28
	sbc	r30
	sta	r28
	lda	r28+2
	sbc	r30+2
	sta	r28+2
	bcs	@pack
	lda	#0			; operand 1 was larger: the result takes its sign
	sec
	sbc	r28
	sta	r28
	lda	#0
	sbc	r28+2
	sta	r28+2
	lda	btmp1+2
	sta	btmp0+2
	bra	@pack

; ---------------------------------------------------------------------------------
	section	text.far.mulflt32
	global	___mulflt32

; The 24-bit mantissas M0 (r28/r29) and M1 (the multiplier, btmp2) give the
; product P in 24 shift-and-add steps: P's high part accumulates in btmp3 and the
; whole (btmp3:btmp2) shifts right, the multiplier's bits leaving at the bottom.
; At the end (btmp3:btmp2) = P << 8, so P >> 16 is the four bytes from btmp2+3.
___mulflt32:
.if oldfp
	callf	___flt32args2
.endif
	callf	___flt32unpack2
	lda	r28
	ora	r28+2
	beq	@zero
	lda	r30
	ora	r30+2
	beq	@zero
	lda	btmp0+2
	eor	btmp1+2
	sta	btmp0+2
	lda	btmp0
	clc
	adc	btmp1
	sec
	sbc	#126
	sta	btmp0			; W = P >> 16 = W0 * W1 / 2^32
	lda	r28+1
	sta	r28
	lda	r28+3
	and	#$00FF
	sta	r28+2
	lda	r30+1
	sta	btmp2
	lda	r30+3
	and	#$00FF
	sta	btmp2+2
	stz	btmp3
	stz	btmp3+2
	lsr	btmp2+2
	ror	btmp2
	ldy	#24
@step:
	bcc	@shift
	clc				; the sum stays below 2^24: no carry out
	lda	btmp3
	adc	r28
	sta	btmp3
	lda	btmp3+2
	adc	r28+2
	sta	btmp3+2
@shift:
	lsr	btmp3+2
	ror	btmp3
	ror	btmp2+2
	ror	btmp2
	dey
	bne	@step
	lda	btmp2+3
	sta	r28
	lda	btmp3+1
	sta	r28+2
	lda	btmp2+2			; P's low 16 bits as a sticky bit
	and	#$00FF
	ora	btmp2
	beq	@exact
	lda	r28
	ora	#1
	sta	r28
@exact:
	jmp	>___flt32pack
@zero:
	stz	r28
	stz	r28+2
	jmp	>___flt32pack

; ---------------------------------------------------------------------------------
	section	text.far.divflt32
	global	___divflt32

; Restoring division of W0 by W1 (both normalized, so the quotient lies in
; (1/2, 2)): the 32 quotient bits of W0 * 2^31 / W1 collect in btmp3 and become W,
; with a remainder that is not zero as a sticky bit.
___divflt32:
.if oldfp
	callf	___flt32args2
.endif
	callf	___flt32unpack2
	lda	r30
	ora	r30+2
	beq	@byzero
	lda	r28
	ora	r28+2
	beq	@zero
	lda	btmp0+2
	eor	btmp1+2
	sta	btmp0+2
	lda	btmp0
	sec
	sbc	btmp1
	clc
	adc	#127
	sta	btmp0
	stz	btmp3
	stz	btmp3+2
	ldy	#32
@step:
	lda	r28
	sec
	sbc	r30
	tax
	lda	r28+2
	sbc	r30+2
	bcc	@bit
	sta	r28+2
	stx	r28
@bit:
	rol	btmp3
	rol	btmp3+2
	asl	r28			; the remainder stays below W1 < 2^31
	rol	r28+2
	dey
	bne	@step
	lda	r28
	ora	r28+2
	beq	@exact
	lda	#1
@exact:
	ora	btmp3
	sta	r28
	lda	btmp3+2
	sta	r28+2
	jmp	>___flt32pack
@byzero:
	lda	#$FF00			; the largest magnitude, dividend's sign
	sta	r28
	lda	#$7FFF
	sta	r28+2
	lda	#$00FF
	sta	btmp0
	jmp	>___flt32pack
@zero:
	stz	r28
	stz	r28+2
	jmp	>___flt32pack

; ---------------------------------------------------------------------------------
	section	text.far.cmpflt32
	global	___cmpsflt32

; Opposite signs decide at once (zero counts as positive); otherwise the
; magnitudes are compared by exponent, then by W, and the answer is reversed for
; two negative numbers.
___cmpsflt32:
.if oldfp
	callf	___flt32args2
.endif
	callf	___flt32unpack2
	lda	btmp0+2
	eor	btmp1+2
	bmi	@signs
	lda	btmp0
	eor	#$8000			; signed exponents compared as unsigned
	sta	btmp2
	lda	btmp1
	eor	#$8000
	cmp	btmp2
	bne	@differ
	lda	r30+2
	cmp	r28+2
	bne	@differ
	lda	r30
	cmp	r28
	bne	@differ
	lda	#0
	retf
@differ:
	lda	#1			; carry clear: operand 0 has the larger magnitude
	bcc	@sign
	lda	#$FFFF
@sign:
	ldx	btmp0+2
	bpl	@done
	eor	#$FFFF
	inc	a
@done:
	retf
@signs:
	lda	btmp0+2
	bmi	@less
	lda	#1
	retf
@less:
	lda	#$FFFF
	retf

; ---------------------------------------------------------------------------------
	section	text.far.negflt32
	global	___negflt32

; A normalized mantissa (b1 $40-$7F, $81-$BF, $80 but not $800000, or $C00000)
; is negated in place; zero, $800000 and the other unnormalized mantissas go
; through the unpacked form.
___negflt32:
.if oldfp
	callf	___flt32args1
.endif
	lda	r0+UNARY
	and	#$FF00
	cmp	#$4000
	bcc	@general
	cmp	#$8000
	bcc	@negate
	beq	@b1_80
	cmp	#$C000
	bcc	@negate
	bne	@general
	lda	r0+UNARY+2		; b1 = $C0: only $C00000 is normalized
	bne	@general
	bra	@negate
@b1_80:
	lda	r0+UNARY+2
	beq	@general
@negate:
	lda	r0+UNARY+2
	xba				; mantissa bits 15-0
	eor	#$FFFF
	clc
	adc	#1			; carry: a carry into b1
	xba
	tax
	lda	r0+UNARY
	eor	#$FF00
	bcc	@done
	clc
	adc	#$0100
@done:
.if oldfp
	sta	r0
	stx	r1
.endif
	retf
@general:
	callf	___flt32unpack1
	lda	btmp0+2
	eor	#$8000
	sta	btmp0+2
	jmp	>___flt32pack

; ---------------------------------------------------------------------------------
	section	text.far.intflt32
	global	___sint16toflt32,___uint16toflt32,___sint32toflt32,___uint32toflt32

; The integer's magnitude becomes W with E = 158 (x = W), its sign S.
___uint32toflt32:
.if oldfp
	callf	___flt32args1
.endif
	stz	btmp0+2
	lda	r0+UNARY
	sta	r28
	lda	r0+UNARY+2
	sta	r28+2
	bra	from_int
___sint32toflt32:
.if oldfp
	callf	___flt32args1
.endif
	lda	r0+UNARY+2
	sta	btmp0+2
	bmi	@negative
	sta	r28+2
	lda	r0+UNARY
	sta	r28
	bra	from_int
@negative:
	lda	#0
	sec
	sbc	r0+UNARY
	sta	r28
	lda	#0
	sbc	r0+UNARY+2
	sta	r28+2
	bra	from_int
___uint16toflt32:
	stz	btmp0+2
	lda	r0
	bra	from_int16
___sint16toflt32:
	lda	r0
	sta	btmp0+2
	bpl	from_int16
	eor	#$FFFF
	inc	a
from_int16:
	sta	r28
	stz	r28+2
from_int:
	lda	#158
	sta	btmp0
	jmp	>___flt32pack

; ---------------------------------------------------------------------------------
	section	text.far.flt32toint
	global	___flt32tosint16,___flt32touint16,___flt32tosint32,___flt32touint32

; Unpacks r0/r1 and leaves trunc(|x|) in r28/r29, or $FFFFFFFF when |x| >= 2^32
; (an integral part never has that value: W's low byte is 0); S stays in btmp0+2.
magnitude:
	callf	___flt32unpack1
	lda	r28
	ora	r28+2
	beq	@done
	lda	#158
	sec
	sbc	btmp0			; right shift that leaves the integral part
	bmi	@left
	cmp	#31
	bcs	@zero
	tay
	cpy	#16
	bcc	@by8
	lda	r28+2
	sta	r28
	stz	r28+2
	tya
	sbc	#16
	tay
@by8:
	cpy	#8
	bcc	@by1
	lda	r28+1
	sta	r28
	lda	r28+3
	and	#$00FF
	sta	r28+2
	tya
	sbc	#8
	tay
@by1:
	cpy	#0
	beq	@done
@bit:
	lsr	r28+2
	ror	r28
	dey
	bne	@bit
@done:
	rts
@left:
	cmp	#$FFFF
	bne	@huge
	asl	r28			; 2^31 <= |x| < 2^32
	rol	r28+2
	rts
@huge:
	lda	#$FFFF
	sta	r28
	sta	r28+2
	rts
@zero:
	stz	r28
	stz	r28+2
	rts

___flt32touint32:
.if oldfp
	callf	___flt32args1
.endif
	jsr	magnitude
	lda	btmp0+2
	bmi	@zero
	lda	r28
	ldx	r28+2
	retf
@zero:
	lda	#0
	tax
	retf

___flt32tosint32:
.if oldfp
	callf	___flt32args1
.endif
	jsr	magnitude
	lda	r28+2
	bmi	@saturate
	ldx	btmp0+2
	bmi	@negate
	tax
	lda	r28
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
@saturate:
	lda	btmp0+2
	bmi	@min
	lda	#$FFFF
	ldx	#$7FFF
	retf
@min:
	lda	#0
	ldx	#$8000
	retf

___flt32touint16:
.if oldfp
	callf	___flt32args1
.endif
	jsr	magnitude
	lda	btmp0+2
	bmi	@zero
	lda	r28+2
	bne	@max
	lda	r28
	retf
@max:
	lda	#$FFFF
	retf
@zero:
	lda	#0
	retf

___flt32tosint16:
.if oldfp
	callf	___flt32args1
.endif
	jsr	magnitude
	lda	r28+2
	bne	@saturate
	lda	r28
	ldx	btmp0+2
	bmi	@negative
	cmp	#$8000
	bcs	@max
	retf
@negative:
	cmp	#$8001
	bcs	@min
	eor	#$FFFF
	inc	a
	retf
@saturate:
	lda	btmp0+2
	bmi	@min
@max:
	lda	#$7FFF
	retf
@min:
	lda	#$8000
	retf

; ---------------------------------------------------------------------------------
	section	text.far.flt32int64
	global	___sint64toflt32,___uint64toflt32,___flt32tosint64,___flt32touint64

; The 64-bit argument M goes to btmp2/btmp3 and its sign to S; M is normalized to
; bit 63 with E = 190 less the shift (x = M / 2^32 * 2^(E - 158)), and its high
; half becomes W, with a sticky bit for a low half that is not zero.
___uint64toflt32:
	stz	btmp0+2
	jsr	load64
	bra	from_int64
___sint64toflt32:
	jsr	load64
	lda	btmp3+2
	sta	btmp0+2
	bpl	from_int64
	jsr	negate64
from_int64:
	lda	#190
	sta	btmp0
	lda	btmp2
	ora	btmp2+2
	ora	btmp3
	ora	btmp3+2
	beq	@zero
@words:
	lda	btmp3+2
	bne	@bits
	lda	btmp3
	sta	btmp3+2
	lda	btmp2+2
	sta	btmp3
	lda	btmp2
	sta	btmp2+2
	stz	btmp2
	lda	btmp0
	sec
	sbc	#16
	sta	btmp0
	bra	@words
@bits:
	bmi	@normal
	asl	btmp2
	rol	btmp2+2
	rol	btmp3
	rol	btmp3+2
	dec	btmp0
	lda	btmp3+2
	bra	@bits
@normal:
	sta	r28+2
	lda	btmp3
	sta	r28
	lda	btmp2
	ora	btmp2+2
	beq	@pack
	lda	r28
	ora	#1
	sta	r28
@pack:
	jmp	>___flt32pack
@zero:
	lda	#0
	tax
.if oldfp
	sta	r0
	stx	r1
.endif
	retf

load64:
	lda	RETSZ+3,s
	sta	btmp2
	lda	RETSZ+5,s
	sta	btmp2+2
	lda	RETSZ+7,s
	sta	btmp3
	lda	RETSZ+9,s
	sta	btmp3+2
	rts

negate64:
	lda	#0
	sec
	sbc	btmp2
	sta	btmp2
	lda	#0
	sbc	btmp2+2
	sta	btmp2+2
	lda	#0
	sbc	btmp3
	sta	btmp3
	lda	#0
	sbc	btmp3+2
	sta	btmp3+2
	rts

; The float on the stack unpacked, and trunc(|x|) in btmp2/btmp3; carry set when
; |x| >= 2^64. S stays in btmp0+2.
magnitude64:
	lda	RETSZ+5,s
	tay
	lda	RETSZ+3,s
	callf	___flt32unpackay
	stz	btmp3
	stz	btmp3+2
	lda	r28
	sta	btmp2
	lda	r28+2
	sta	btmp2+2
	ora	r28
	beq	@done
	lda	btmp0
	sec
	sbc	#158			; the left shift that leaves the integral part
	bmi	@right
	cmp	#34
	bcs	@huge			; W >= 2^30
	tay
	beq	@done
@left:
	asl	btmp2
	rol	btmp2+2
	rol	btmp3
	rol	btmp3+2
	dey
	bne	@left
	bra	@done
@right:
	eor	#$FFFF
	inc	a
	cmp	#31
	bcs	@zero
	tay
@bit:
	lsr	btmp2+2
	ror	btmp2
	dey
	bne	@bit
@done:
	clc
	rts
@zero:
	stz	btmp2
	stz	btmp2+2
	clc
	rts
@huge:
	sec
	rts

___flt32touint64:
	jsr	magnitude64
	lda	btmp0+2
	bmi	@zero
	bcc	result64
	lda	#$FFFF
	bra	fill64
@zero:
	lda	#0
fill64:
	sta	btmp0
	sta	btmp0+2
	sta	btmp1
	sta	btmp1+2
	retf

___flt32tosint64:
	jsr	magnitude64
	bcs	@saturate
	lda	btmp3+2
	bmi	@saturate		; |x| >= 2^63
	lda	btmp0+2
	bpl	result64
	jsr	negate64
	bra	result64
@saturate:
	lda	#0
	ldx	btmp0+2
	bmi	@limit			; -2^63
	lda	#$FFFF			; 2^63 - 1
@limit:
	sta	btmp0
	sta	btmp0+2
	sta	btmp1
	eor	#$8000
	sta	btmp1+2
	retf

result64:
	lda	btmp2
	sta	btmp0
	lda	btmp2+2
	sta	btmp0+2
	lda	btmp3
	sta	btmp1
	lda	btmp3+2
	sta	btmp1+2
	retf

.endif
.endif
