; Floating-point core shared by the ieee and msfp4 runtimes: unpacking and packing of
; IEEE single (FMT 0), IEEE double (FMT 1) and the msfp4 format (FMT 2), and addition,
; multiplication, division and the integer conversions on unpacked operands, with
; rounding to nearest, ties to even.
;
; Every routine here runs with the direct page register pointing at ___fwork (the
; callers set D = ___fwork on entry and restore it on exit), so the core changes no
; zero-page register at all. The work area, as direct-page offsets:
ACC = 0		; 8 bytes: the ieee accumulator (a packed single or double)
T = 8		; 8 bytes (+2 spare): a packed value, the input of unpack, output of pack
PTR = 18	; 4 bytes: the operand address of the ieee interface
FS = 22		; operand slot A (X = 0) and B (X = SLOTB = 16):
FE = 24		;   FS sign in bit 15, FE exponent (signed), FC class,
FC = 26		;   FM mantissa, 8 bytes (+2 spare)
FM = 28
SLOTB = 16
H = 54		; 8 bytes: product high half, quotient
L = 62		; 8 bytes: multiplier, trial remainder, integer values
RX = 70		; a remainder's 65th bit; a product's bits 63-48
CNT = 72
TMP = 74
FMT = 76	; 0 IEEE single, 1 IEEE double, 2 msfp4
U = 78		; 8 bytes: a second packed value
MW = 88		; the multiplier word being used
WP = 90		; the address of the next one
WORKSIZE = 92
;
; An unpacked operand: class FC 0 = finite and not zero, 1 = zero, 2 = infinity,
; 3 = NaN; a finite value is FM / 2^63 * 2^FE with bit 63 of FM set (subnormal inputs
; are normalized).
;
; Entries (all called with callf, X = the slot offset where one is needed):
;   ___fc_unpack  T -> slot X, in format FMT
;   ___fc_pack    slot A -> T, rounded to format FMT: IEEE gets subnormals, infinity
;                 on overflow and the default NaN ($7FC00000, $7FF8000000000000);
;                 msfp4 flushes underflow to zero and saturates overflow, infinity
;                 and NaN to the largest magnitude (NaN positive)
;   ___fc_add     slot A = A + B (subtraction: flip FS of slot B first)
;   ___fc_mul     slot A = A * B
;   ___fc_div     slot A = A / B
;   ___fc_cmp     A = -1, 0 or 1 (slot A less, equal, greater; finite or zero
;                 operands), N and Z set from A
;   ___fc_toint   slot A -> L/L+2 = trunc(|x|), $FFFFFFFF when |x| >= 2^32 or
;                 infinite, 0 for NaN (with FS cleared)
;   ___fc_fromint L/L+2 (magnitude) and FS (sign) -> slot A; ___fc_fromsint16,
;                 ___fc_fromuint16 (A), ___fc_fromsint32, ___fc_fromuint32 (A low,
;                 X high): an integer -> slot A
;   ___fc_tosint16, ___fc_touint16 (A), ___fc_tosint32, ___fc_touint32 (A low, X
;                 high): slot A truncated toward zero and saturated to the type's
;                 range (0 for negative values and unsigned types, 0 for NaN)
;   ___fc_toint64 slot A -> L..L+7 = trunc(|x|), all ones when |x| >= 2^64 or
;                 infinite, 0 for NaN (with FS cleared)
;   ___fc_fromint64 L..L+7 (magnitude) and FS (sign) -> slot A
; and, entered with jml from the routines of floatieee.asm and floatms.asm (their
; caller's return address on the stack, the argument above it, removed by the
; caller; D need not be set):
;   ___fc_int64tofloat  A = FMT, X = $8000 for a signed argument, 0 for an
;                 unsigned one: the 64-bit integer on the stack rounded to FMT; a
;                 single or msfp4 result in A/X, a double in btmp0/btmp1 (with
;                 oldfp also the single in r0/r1, the double in r0-r3 instead)
;   ___fc_floattoint64  A = FMT, X = 1 for a signed result, 0 for an unsigned
;                 one: the value on the stack (4 or 8 bytes) truncated toward zero
;                 and saturated (0 for negative values with unsigned results, 0 for
;                 NaN) into btmp0/btmp1

	section	bss.near.fltwork
	global	___fwork
	align	8			; the direct page costs a cycle more per access
___fwork:				; when D is not a multiple of 256
	reserve	WORKSIZE

	section	text.far.fltcore
	global	___fc_unpack,___fc_pack,___fc_add,___fc_mul,___fc_div,___fc_cmp,___fc_toint
	global	___fc_toint64,___fc_fromint64
	global	___fc_fromint,___fc_fromsint16,___fc_fromuint16,___fc_fromsint32
	global	___fc_fromuint32,___fc_tosint16,___fc_touint16,___fc_tosint32,___fc_touint32

___fc_unpack:
	lda	FMT
	beq	@single
	cmp	#1
	beq	@double
	jsr	unpack_ms
	retf
@single:
	jsr	unpack_s
	retf
@double:
	jsr	unpack_d
	retf

; IEEE double: sign, 11 exponent bits, 52 fraction bits.
unpack_d:
	lda	T+6
	and	#$8000
	sta	FS,x
	lda	T+6
	lsr	a
	lsr	a
	lsr	a
	lsr	a
	and	#$07FF
	sta	TMP			; the biased exponent
	lda	T+6
	and	#$000F
	sta	T+6
	lda	TMP
	cmp	#$07FF
	beq	@special
	stz	FM,x			; FM = fraction << 8
	lda	T
	sta	FM+1,x
	lda	T+2
	sta	FM+3,x
	lda	T+4
	sta	FM+5,x
	lda	TMP
	beq	@small
	lda	T+6
	ora	#$0010			; the hidden bit
	sta	FM+7,x
	lda	TMP
	sec
	sbc	#1023
	sta	FE,x
	stz	FC,x
	jmp	shl3
@small:
	lda	T+6
	sta	FM+7,x
	lda	#-1022
	sta	FE,x
	jsr	shl3
	jmp	finish_small
@special:
	lda	T
	ora	T+2
	ora	T+4
	ora	T+6
	jmp	set_special

; IEEE single: sign, 8 exponent bits, 23 fraction bits; FM = fraction << 40.
unpack_s:
	lda	T+2
	and	#$8000
	sta	FS,x
	lda	T+2
	asl	a
	xba
	and	#$00FF
	sta	TMP
	stz	FM,x
	stz	FM+2,x
	stz	FM+3,x
	lda	T
	sta	FM+5,x
	lda	T+2
	and	#$007F
	sta	FM+7,x
	lda	TMP
	beq	@small
	cmp	#$00FF
	beq	@special
	lda	FM+7,x
	ora	#$0080			; the hidden bit
	sta	FM+7,x
	lda	TMP
	sec
	sbc	#127
	sta	FE,x
	stz	FC,x
	rts
@small:
	lda	#-126
	sta	FE,x
	jmp	finish_small
@special:
	lda	T
	ora	FM+7,x
	jmp	set_special

; msfp4: b0 = e + 128 (0: zero), b1 b2 b3 the 24-bit mantissa with its top bit
; replaced by the sign, x = 0.1mmm * 2^e = 1.mmm * 2^(b0 - 129).
unpack_ms:
	lda	T
	and	#$00FF
	beq	@zero
	sec
	sbc	#129
	sta	FE,x
	lda	T
	and	#$8000
	sta	FS,x
	stz	FM,x
	stz	FM+2,x
	stz	FM+3,x
	lda	T+2
	xba
	sta	FM+5,x			; b3, b2
	lda	T
	xba
	ora	#$0080
	and	#$00FF
	sta	FM+7,x			; b1 with the hidden bit
	stz	FC,x
	rts
@zero:
	stz	FS,x
	lda	#1
	sta	FC,x
	rts

; A = the fraction bits of an all-ones exponent: infinity when zero, else NaN.
set_special:
	cmp	#1
	lda	#2
	adc	#0
	sta	FC,x
	rts

; A zero or subnormal input: zero, or normalize.
finish_small:
	lda	FM,x
	ora	FM+2,x
	ora	FM+4,x
	ora	FM+6,x
	beq	@zero
	stz	FC,x
	jmp	normalize
@zero:
	lda	#1
	sta	FC,x
	rts

shl3:
	ldy	#3
@bit:
	asl	FM,x
	rol	FM+2,x
	rol	FM+4,x
	rol	FM+6,x
	dey
	bne	@bit
	rts

; Shifts FM of slot X (not zero) left until bit 63 is set, lowering FE to match.
normalize:
	lda	FM+6,x
	bne	@bits
	lda	FM+4,x
	sta	FM+6,x
	lda	FM+2,x
	sta	FM+4,x
	lda	FM,x
	sta	FM+2,x
	stz	FM,x
	lda	FE,x
	sec
	sbc	#16
	sta	FE,x
	bra	normalize
@bytes:
	cmp	#$0100
	bcs	@loop
	lda	FM+5,x			; the top byte is zero: shift by 8, from the top
	sta	FM+6,x
	lda	FM+3,x
	sta	FM+4,x
	lda	FM+1,x
	sta	FM+2,x
	lda	FM,x
	xba
	and	#$FF00
	sta	FM,x
	lda	FE,x
	sec
	sbc	#8
	sta	FE,x
	lda	FM+6,x
@bits:
	bpl	@bytes
	rts
@loop:
	dec	FE,x
	asl	FM,x
	rol	FM+2,x
	rol	FM+4,x
	rol	FM+6,x
	bpl	@loop
	rts

; Shifts FM of slot X right by Y (0 and up); the bits shifted out are kept as a
; sticky bit in bit 0.
shr_sticky:
	stz	TMP
	cpy	#64
	bcc	@words
	lda	FM,x
	ora	FM+2,x
	ora	FM+4,x
	ora	FM+6,x
	sta	TMP
	stz	FM,x
	stz	FM+2,x
	stz	FM+4,x
	stz	FM+6,x
	bra	@sticky
@words:
	cpy	#16
	bcc	@bits
	lda	FM,x
	tsb	TMP
	lda	FM+2,x
	sta	FM,x
	lda	FM+4,x
	sta	FM+2,x
	lda	FM+6,x
	sta	FM+4,x
	stz	FM+6,x
	tya
	sbc	#16			; carry set by cpy
	tay
	bra	@words
@bytes:
	lda	FM,x
	and	#$00FF
	tsb	TMP
	lda	FM+1,x			; shift by 8, from the bottom
	sta	FM,x
	lda	FM+3,x
	sta	FM+2,x
	lda	FM+5,x
	sta	FM+4,x
	lda	FM+7,x
	and	#$00FF
	sta	FM+6,x
	tya
	sbc	#8			; carry set by cpy
	tay
@bits:
	cpy	#8
	bcs	@bytes
	cpy	#0
	beq	@sticky
@bit:
	lsr	FM+6,x
	ror	FM+4,x
	ror	FM+2,x
	ror	FM,x
	bcc	@kept
	inc	TMP
@kept:
	dey
	bne	@bit
@sticky:
	lda	TMP
	beq	@done
	lda	FM,x
	ora	#1
	sta	FM,x
@done:
	rts

; ---------------------------------------------------------------------------------
; Packing slot A.

___fc_pack:
	ldx	#0
	lda	FMT
	beq	@single
	cmp	#1
	beq	@double
	jsr	pack_ms
	retf
@single:
	jsr	pack_s
	retf
@double:
	jsr	pack_d
	retf

; A value below the smallest normal exponent A (-1022 or -126) is shifted right to
; that exponent, so that rounding gives the subnormal result.
denormalize:
	sta	TMP
	lda	FE
	sec
	sbc	TMP
	bpl	@done			; FE >= the smallest exponent
	eor	#$FFFF
	inc	a
	tay
	lda	TMP
	sta	FE
	jmp	shr_sticky
@done:
	rts

pack_d:
	lda	FC
	bne	@special
	lda	#-1022
	jsr	denormalize
	lda	FM			; round to 53 bits: bit 11 is the last one kept
	and	#$07FF
	cmp	#$0400
	bcc	@rounded
	bne	@up
	lda	FM
	bit	#$0800
	beq	@rounded
@up:
	lda	FM
	clc
	adc	#$0800
	sta	FM
	bcc	@rounded
	inc	FM+2
	bne	@rounded
	inc	FM+4
	bne	@rounded
	inc	FM+6
	bne	@rounded
	lda	#$8000
	sta	FM+6
	inc	FE
@rounded:
	lda	#0			; subnormal: biased exponent 0
	ldy	FM+6
	bpl	@encode
	lda	FE
	clc
	adc	#1023
	cmp	#$07FF
	bcs	@inf
@encode:
	asl	a
	asl	a
	asl	a
	asl	a
	sta	TMP
	ldy	#3
@shift:
	lsr	FM+6
	ror	FM+4
	ror	FM+2
	ror	FM
	dey
	bne	@shift
	lda	FM+1
	sta	T
	lda	FM+3
	sta	T+2
	lda	FM+5
	sta	T+4
	lda	FM+7
	and	#$000F
	ora	TMP
	ora	FS
	sta	T+6
	rts
@special:
	stz	T
	stz	T+2
	stz	T+4
	cmp	#1
	beq	@zero
	cmp	#2
	beq	@inf
	lda	#$7FF8
	sta	T+6
	rts
@zero:
	lda	FS
	sta	T+6
	rts
@inf:
	stz	T
	stz	T+2
	stz	T+4
	lda	FS
	ora	#$7FF0
	sta	T+6
	rts

; Rounds FM to 24 bits (bit 40 is the last one kept).
round24:
	lda	FM+4
	and	#$00FF
	cmp	#$0080
	bcc	@done
	bne	@up
	lda	FM
	ora	FM+2
	bne	@up
	lda	FM+4
	bit	#$0100
	beq	@done
@up:
	lda	FM+4
	clc
	adc	#$0100
	sta	FM+4
	bcc	@done
	inc	FM+6
	bne	@done
	lda	#$8000
	sta	FM+6
	inc	FE
@done:
	rts

pack_s:
	lda	FC
	bne	@special
	lda	#-126
	jsr	denormalize
	jsr	round24
	lda	#0
	ldy	FM+6
	bpl	@encode
	lda	FE
	clc
	adc	#127
	cmp	#$00FF
	bcs	@inf
@encode:
	xba
	lsr	a			; biased exponent << 7
	sta	TMP
	lda	FM+5
	sta	T
	lda	FM+7
	and	#$007F
	ora	TMP
	ora	FS
	sta	T+2
	rts
@special:
	stz	T
	cmp	#1
	beq	@zero
	cmp	#2
	beq	@inf
	lda	#$7FC0
	sta	T+2
	rts
@zero:
	lda	FS
	sta	T+2
	rts
@inf:
	stz	T
	lda	FS
	ora	#$7F80
	sta	T+2
	rts

pack_ms:
	lda	FC
	cmp	#2
	bcs	@huge
	cmp	#1
	beq	@zero
	jsr	round24
	lda	FE
	clc
	adc	#129
	beq	@zero
	bmi	@zero
	cmp	#$0100
	bcs	@largest
	sta	TMP
	lda	FM+7
	and	#$007F
	xba
	ora	FS
	ora	TMP
	sta	T
	lda	FM+5
	xba
	sta	T+2
	rts
@zero:
	stz	T
	stz	T+2
	rts
@huge:
	cmp	#3
	bne	@largest
	stz	FS			; NaN: the largest positive value
@largest:
	lda	#$7FFF
	ora	FS
	sta	T
	lda	#$FFFF
	sta	T+2
	rts

; ---------------------------------------------------------------------------------
; Arithmetic on slot A and slot B, result in slot A.

___fc_add:
	ldx	#0
	lda	FC
	ora	FC+SLOTB
	bne	@special
	jsr	add_finite
	retf
@special:
	lda	FC
	cmp	#3
	beq	@nan
	ldy	FC+SLOTB
	cpy	#3
	beq	@nan
	cmp	#2
	bne	@a_finite
	cpy	#2
	bne	@done			; inf + finite = inf
	lda	FS
	eor	FS+SLOTB
	bmi	@nan			; inf - inf
	retf
@a_finite:
	cpy	#2
	beq	@take_b			; finite + inf = inf
	cpy	#1
	bne	@take_b			; 0 + y = y
	cmp	#1
	bne	@done			; x + 0 = x
	lda	FS			; 0 + 0: -0 only for -0 + -0
	and	FS+SLOTB
	sta	FS
@done:
	retf
@take_b:
	jsr	copy_b_to_a
	retf
@nan:
	lda	#3
	sta	FC
	retf

copy_b_to_a:
	ldx	#14
@word:
	lda	FS+SLOTB,x
	sta	FS,x
	dex
	dex
	bpl	@word
	ldx	#0
	rts

swap_slots:
	ldx	#14
@word:
	lda	FS,x
	ldy	FS+SLOTB,x
	sta	FS+SLOTB,x
	sty	FS,x
	dex
	dex
	bpl	@word
	ldx	#0
	rts

; Carry clear when |A| < |B|, else carry set and Z set when they are equal (finite
; operands, compared by exponent, then mantissa; the exponents are far from the
; word's limits, so their difference does not overflow).
compare_magnitudes:
	lda	FE
	sec
	sbc	FE+SLOTB
	bmi	@less
	bne	@greater
	lda	FM+6
	cmp	FM+6+SLOTB
	bne	@done
	lda	FM+4
	cmp	FM+4+SLOTB
	bne	@done
	lda	FM+2
	cmp	FM+2+SLOTB
	bne	@done
	lda	FM
	cmp	FM+SLOTB
@done:
	rts
@less:
	clc
	rts
@greater:
	sec
	rts

; Both operands finite and not zero. The smaller magnitude is shifted right to the
; larger one's exponent with a sticky bit; the 10 or more bits below the rounding
; position keep the sum and difference exact enough to round correctly.
add_finite:
	jsr	compare_magnitudes
	bcs	@aligned
	jsr	swap_slots
@aligned:
	lda	FE
	sec
	sbc	FE+SLOTB
	tay
	ldx	#SLOTB
	jsr	shr_sticky
	ldx	#0
	lda	FS
	eor	FS+SLOTB
	bmi	@subtract
	clc
	lda	FM
	adc	FM+SLOTB
	sta	FM
	lda	FM+2
	adc	FM+2+SLOTB
	sta	FM+2
	lda	FM+4
	adc	FM+4+SLOTB
	sta	FM+4
	lda	FM+6
	adc	FM+6+SLOTB
	sta	FM+6
	bcc	@done
	ror	FM+6			; the carry becomes bit 63
	ror	FM+4
	ror	FM+2
	ror	FM
	inc	FE
	bcc	@done
	lda	FM
	ora	#1
	sta	FM
@done:
	rts
@subtract:
	sec
	lda	FM
	sbc	FM+SLOTB
	sta	FM
	lda	FM+2
	sbc	FM+2+SLOTB
	sta	FM+2
	lda	FM+4
	sbc	FM+4+SLOTB
	sta	FM+4
	lda	FM+6
	sbc	FM+6+SLOTB
	sta	FM+6
	ora	FM
	ora	FM+2
	ora	FM+4
	beq	@zero
	jmp	normalize
@zero:
	lda	#1			; x - x = +0
	sta	FC
	stz	FS
	rts

___fc_mul:
	ldx	#0
	lda	FS
	eor	FS+SLOTB
	sta	FS
	lda	FC
	ora	FC+SLOTB
	bne	@special
	jsr	mul_finite
	retf
@special:
	lda	FC
	cmp	#3
	beq	@nan
	ldy	FC+SLOTB
	cpy	#3
	beq	@nan
	cmp	#2
	beq	@a_inf
	cpy	#2
	beq	@b_inf
	lda	#1			; a zero factor
	sta	FC
	retf
@a_inf:
	cpy	#1
	beq	@nan			; inf * 0
	retf
@b_inf:
	cmp	#1
	beq	@nan
	lda	#2
	sta	FC
	retf
@nan:
	lda	#3
	sta	FC
	retf

; The 128-bit product of the mantissas by shift and add: H accumulates and shifts
; right one bit per multiplier bit; the bits leaving it are the product's low half,
; of which only the top bit (RX keeps the last 16) and a sticky bit (TMP) are
; needed. A double's multiplier has 53 bits (MB >> 11, in L): 53 steps leave
; MA * (MB >> 11) * 2^11 = MA * MB. Zero low words of the multiplier are skipped a
; word at a time.
mul_finite:
	lda	FE
	clc
	adc	FE+SLOTB
	sta	FE
	lda	FMT
	cmp	#1
	beq	mul_double
	jmp	mul_short
mul_double:
	lda	FM+1+SLOTB		; the multiplier's 53 bits: MB >> 11
	sta	L
	lda	FM+3+SLOTB
	sta	L+2
	lda	FM+5+SLOTB
	sta	L+4
	lda	FM+7+SLOTB
	and	#$00FF
	sta	L+6
	ldy	#3
@align:
	lsr	L+6
	ror	L+4
	ror	L+2
	ror	L
	dey
	bne	@align
	stz	H
	stz	H+2
	stz	H+4
	stz	H+6
	stz	RX
	stz	TMP
	ldy	#53
	ldx	#L
@skip:
	lda	0,x			; zero low multiplier words: 16 steps that
	bne	@word			; only shift zeros
	inx
	inx
	tya
	sec
	sbc	#16
	tay
	bra	@skip
@word:
	lda	0,x
	sta	MW
	inx
	inx
	stx	WP
	ldx	#16
@step:
	lsr	MW
	bcc	@shift
	clc
	lda	H
	adc	FM
	sta	H
	lda	H+2
	adc	FM+2
	sta	H+2
	lda	H+4
	adc	FM+4
	sta	H+4
	lda	H+6
	adc	FM+6
	sta	H+6
@shift:
	ror	H+6
	ror	H+4
	ror	H+2
	ror	H
	ror	RX			; the low half's last 16 bits
	bcc	@kept
	inc	TMP			; the bits below them: sticky
@kept:
	dey
	beq	@product
	dex
	bne	@step
	ldx	WP
	bra	@word
@product:
	ldx	#0
	lda	H+6
	bmi	@top
	asl	RX			; the product is below 2^127: one more bit
	rol	H
	rol	H+2
	rol	H+4
	rol	H+6
	bra	@result
@top:
	inc	FE
@result:
	lda	RX
	ora	TMP
	beq	@exact
	lda	#1
	tsb	H
@exact:
	lda	H
	sta	FM
	lda	H+2
	sta	FM+2
	lda	H+4
	sta	FM+4
	lda	H+6
	sta	FM+6
	rts

; The 4-byte formats: the mantissas have 24 bits (FM bits 63-40, the rest zero), so
; their 48-bit product p, exact, is formed in 24 steps in (H+4:H+2:H), the multiplier
; b in its low 24 bits at the start, the multiplicand a added at bit 24 (a << 24 =
; A1 in H+2's high byte and A2 in H+4); FM = p << 16.
mul_short:
	lda	FM+5+SLOTB
	sta	H
	lda	FM+7+SLOTB
	and	#$00FF
	sta	H+2
	stz	H+4
	ldy	#24
@step:
	lda	H
	lsr	a
	bcc	@shift
	clc
	lda	H+2
	adc	FM+4			; A1: a's low byte, in the high byte
	sta	H+2
	lda	H+4
	adc	FM+6			; A2: a >> 8
	sta	H+4
@shift:
	ror	H+4
	ror	H+2
	ror	H
	dey
	bne	@step
	stz	FM
	lda	H
	sta	FM+2
	lda	H+2
	sta	FM+4
	lda	H+4
	sta	FM+6
	bmi	@top
	asl	FM+2			; p < 2^47: one more bit
	rol	FM+4
	rol	FM+6
	rts
@top:
	inc	FE
	rts

___fc_div:
	ldx	#0
	lda	FS
	eor	FS+SLOTB
	sta	FS
	lda	FC
	ora	FC+SLOTB
	bne	@special
	jsr	div_finite
	retf
@special:
	lda	FC
	cmp	#3
	beq	@nan
	ldy	FC+SLOTB
	cpy	#3
	beq	@nan
	cmp	#2
	beq	@a_inf
	cpy	#2
	beq	@zero			; x / inf
	cpy	#1
	beq	@b_zero
@zero:
	lda	#1			; 0 / y
	sta	FC
	retf
@a_inf:
	cpy	#2
	beq	@nan			; inf / inf
	retf
@b_zero:
	cmp	#1
	beq	@nan			; 0 / 0
	lda	#2			; x / 0
	sta	FC
	retf
@nan:
	lda	#3
	sta	FC
	retf

; Restoring division: the remainder R (FM of slot A with RX as its 65th bit) starts
; at MA, or 2 MA when MA < MB, so every quotient starts with a 1 bit; 56 quotient
; bits (the 53 kept, the rounding bit and two more) collect in H; a remainder left
; over becomes the sticky bit.
div_finite:
	lda	FE
	sec
	sbc	FE+SLOTB
	sta	FE
	lda	FMT
	cmp	#1
	beq	div_double
	jmp	div_short
div_double:
	stz	RX
	lda	FM+6
	cmp	FM+6+SLOTB
	bne	@compared
	lda	FM+4
	cmp	FM+4+SLOTB
	bne	@compared
	lda	FM+2
	cmp	FM+2+SLOTB
	bne	@compared
	lda	FM
	cmp	FM+SLOTB
@compared:
	bcs	@ready
	asl	FM
	rol	FM+2
	rol	FM+4
	rol	FM+6
	rol	RX
	dec	FE
@ready:
	ldx	#6			; quotient words from the top: 16, 16, 16, 8 bits
@word:
	lda	#16
	cpx	#0
	bne	@count
	lda	#8
@count:
	sta	CNT
	stz	TMP
@step:
	sec
	lda	FM
	sbc	FM+SLOTB
	sta	L
	lda	FM+2
	sbc	FM+2+SLOTB
	sta	L+2
	lda	FM+4
	sbc	FM+4+SLOTB
	tay
	lda	FM+6
	sbc	FM+6+SLOTB
	sta	L+6
	lda	RX
	sbc	#0
	bcc	@bit			; R < MB
	stz	RX
	lda	L
	sta	FM
	lda	L+2
	sta	FM+2
	sty	FM+4
	lda	L+6
	sta	FM+6
@bit:
	rol	TMP
	asl	FM
	rol	FM+2
	rol	FM+4
	rol	FM+6
	rol	RX
	dec	CNT
	bne	@step
	lda	TMP
	cpx	#0
	bne	@store
	xba				; the last 8 bits are bits 15-8
@store:
	sta	H,x
	dex
	dex
	bpl	@word
	ldx	#0
	lda	FM
	ora	FM+2
	ora	FM+4
	ora	FM+6
	ora	RX
	beq	@exact
	lda	#1
	tsb	H
@exact:
	lda	H
	sta	FM
	lda	H+2
	sta	FM+2
	lda	H+4
	sta	FM+4
	lda	H+6
	sta	FM+6
	rts

; The 4-byte formats: the same division on the top 32 bits of the mantissas (their
; 24 bits and 8 zero bits), giving 26 quotient bits (the 24 kept, the rounding bit
; and one more) and the sticky bit; the quotient ends in FM bits 63-38.
div_short:
	stz	RX
	lda	FM+6
	cmp	FM+6+SLOTB
	bne	@compared
	lda	FM+4
	cmp	FM+4+SLOTB
@compared:
	bcs	@ready
	asl	FM+4
	rol	FM+6
	rol	RX
	dec	FE
@ready:
	stz	H
	stz	H+2
	ldy	#26
@step:
	sec
	lda	FM+4
	sbc	FM+4+SLOTB
	tax
	lda	FM+6
	sbc	FM+6+SLOTB
	sta	TMP
	lda	RX
	sbc	#0
	bcc	@bit			; R < MB
	stz	RX
	stx	FM+4
	lda	TMP
	sta	FM+6
@bit:
	rol	H
	rol	H+2
	asl	FM+4
	rol	FM+6
	rol	RX
	dey
	bne	@step
	lda	FM+4			; the remainder decides the sticky bit
	ora	FM+6
	ora	RX
	beq	@exact
	lda	#1
	tsb	H
@exact:
	ldy	#6			; 26 bits to bits 31-6
@place:
	asl	H
	rol	H+2
	dey
	bne	@place
	stz	FM
	stz	FM+2
	lda	H
	sta	FM+4
	lda	H+2
	sta	FM+6
	ldx	#0
	rts

___fc_cmp:
	ldx	#0
	lda	FC
	cmp	#1
	bne	@a_nonzero
	lda	FC+SLOTB
	cmp	#1
	beq	@equal			; 0 = 0
	lda	FS+SLOTB
	bmi	@greater		; 0 > y when y < 0
	bra	@less
@a_nonzero:
	lda	FC+SLOTB
	cmp	#1
	bne	@both
	lda	FS			; x against 0: x's sign decides
	bmi	@less
	bra	@greater
@both:
	lda	FS
	eor	FS+SLOTB
	bmi	@signs
	jsr	compare_magnitudes
	bcc	@smaller
	beq	@equal
	lda	FS			; |x| > |y|
	bmi	@less
	bra	@greater
@smaller:
	lda	FS
	bmi	@greater
	bra	@less
@signs:
	lda	FS
	bmi	@less
@greater:
	lda	#1
	retf
@equal:
	lda	#0
	retf
@less:
	lda	#$FFFF
	retf

; ---------------------------------------------------------------------------------
; Integer conversions.

___fc_toint:
	stz	L
	stz	L+2
	lda	FC
	beq	@finite
	cmp	#2
	beq	@huge
	cmp	#3
	bne	@done
	stz	FS			; NaN converts to 0
@done:
	retf
@finite:
	lda	FE
	bmi	@done			; |x| < 1
	cmp	#32
	bcs	@huge
	lda	FM+4
	sta	L
	lda	FM+6
	sta	L+2
	lda	#31
	sec
	sbc	FE
	tay
	cpy	#16
	bcc	@bits
	lda	L+2
	sta	L
	stz	L+2
	tya
	sbc	#16
	tay
@bits:
	cpy	#0
	beq	@done
@bit:
	lsr	L+2
	ror	L
	dey
	bne	@bit
	retf
@huge:
	lda	#$FFFF
	sta	L
	sta	L+2
	retf

; Slot A truncated to a 64-bit magnitude in L..L+7 (see the entries above).
___fc_toint64:
	stz	L
	stz	L+2
	stz	L+4
	stz	L+6
	lda	FC
	beq	@finite
	cmp	#2
	beq	@huge
	cmp	#3
	bne	@done
	stz	FS			; NaN converts to 0
@done:
	retf
@finite:
	lda	FE
	bmi	@done			; |x| < 1
	cmp	#64
	bcs	@huge
	lda	FM
	sta	L
	lda	FM+2
	sta	L+2
	lda	FM+4
	sta	L+4
	lda	FM+6
	sta	L+6
	lda	#63
	sec
	sbc	FE
	tay
@words:
	cpy	#16
	bcc	@bits
	lda	L+2
	sta	L
	lda	L+4
	sta	L+2
	lda	L+6
	sta	L+4
	stz	L+6
	tya
	sbc	#16
	tay
	bra	@words
@bits:
	cpy	#0
	beq	@done
@bit:
	lsr	L+6
	ror	L+4
	ror	L+2
	ror	L
	dey
	bne	@bit
	retf
@huge:
	lda	#$FFFF
	sta	L
	sta	L+2
	sta	L+4
	sta	L+6
	retf

; A 64-bit magnitude in L..L+7 with the sign FS to slot A.
___fc_fromint64:
	ldx	#0
	lda	L
	sta	FM
	lda	L+2
	sta	FM+2
	lda	L+4
	sta	FM+4
	lda	L+6
	sta	FM+6
	ora	FM+4
	ora	FM+2
	ora	FM
	beq	@zero
	lda	#63
	sta	FE
	stz	FC
	jsr	normalize
	retf
@zero:
	lda	#1
	sta	FC
	stz	FS
	retf

; Integer arguments (A, or A low and X high) to L and FS, then to slot A.
___fc_fromsint16:
	ldx	#0
	cmp	#$8000
	bcc	___fc_fromuint32
	ldx	#$FFFF
___fc_fromsint32:
	sta	L
	stx	L+2
	txa
	and	#$8000
	sta	FS
	beq	___fc_fromint
	lda	#0
	sec
	sbc	L
	sta	L
	lda	#0
	sbc	L+2
	sta	L+2
	bra	___fc_fromint
___fc_fromuint16:
	ldx	#0
___fc_fromuint32:
	sta	L
	stx	L+2
	stz	FS
___fc_fromint:
	ldx	#0
	stz	FM
	stz	FM+2
	lda	L
	sta	FM+4
	lda	L+2
	sta	FM+6
	ora	FM+4
	beq	@zero
	lda	#31
	sta	FE
	stz	FC
	jsr	normalize
	retf
@zero:
	lda	#1
	sta	FC
	stz	FS
	retf

; Slot A truncated and saturated to an integer type: the result in A (and X).
___fc_tosint16:
	callf	___fc_toint
	lda	L+2
	bne	@saturate
	lda	L
	ldx	FS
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
	lda	FS
	bmi	@min
@max:
	lda	#$7FFF
	retf
@min:
	lda	#$8000
	retf

___fc_touint16:
	callf	___fc_toint
	lda	#0
	ldx	FS
	bmi	@done			; negative values give 0
	lda	#$FFFF
	ldx	L+2
	bne	@done
	lda	L
@done:
	retf

___fc_tosint32:
	callf	___fc_toint
	lda	L+2
	bmi	@saturate
	ldx	FS
	bmi	@negative
	tax
	lda	L
	retf
@negative:
	lda	#0
	sec
	sbc	L
	tay
	lda	#0
	sbc	L+2
	tax
	tya
	retf
@saturate:
	lda	FS
	bmi	@min
	lda	#$FFFF
	ldx	#$7FFF
	retf
@min:
	lda	#0
	ldx	#$8000
	retf

___fc_touint32:
	callf	___fc_toint
	lda	#0
	tax
	ldy	FS
	bmi	@done
	lda	L
	ldx	L+2
@done:
	retf

; ---------------------------------------------------------------------------------
; The 64-bit integer conversions with their stack argument (see the entries above).
	section	text.far.fltcore64
	global	___fc_int64tofloat,___fc_floattoint64
	zpage	r0,r1,r2,r3,btmp0,btmp1

___fc_int64tofloat:
	tay
	lda	RETSZ+1,s
	sta	___fwork+L
	lda	RETSZ+3,s
	sta	___fwork+L+2
	lda	RETSZ+5,s
	sta	___fwork+L+4
	lda	RETSZ+7,s
	sta	___fwork+L+6
	phd
	pea	#___fwork
	pld
	sty	FMT
	txa
	and	L+6			; the sign of a signed argument
	sta	FS
	beq	@magnitude
	jsr	negate_l
@magnitude:
	callf	___fc_fromint64
	callf	___fc_pack
	pld
	lda	___fwork+FMT
	cmp	#1
	beq	@double
	lda	___fwork+T
	ldx	___fwork+T+2
.if oldfp
	sta	r0
	stx	r1
.endif
	retf
@double:
.if oldfp
	lda	___fwork+T
	sta	r0
	lda	___fwork+T+2
	sta	r1
	lda	___fwork+T+4
	sta	r2
	lda	___fwork+T+6
	sta	r3
.else
	lda	___fwork+T
	sta	btmp0
	lda	___fwork+T+2
	sta	btmp0+2
	lda	___fwork+T+4
	sta	btmp1
	lda	___fwork+T+6
	sta	btmp1+2
.endif
	retf

___fc_floattoint64:
	tay
	lda	RETSZ+1,s
	sta	___fwork+T
	lda	RETSZ+3,s
	sta	___fwork+T+2
	cpy	#1
	bne	@loaded
	lda	RETSZ+5,s
	sta	___fwork+T+4
	lda	RETSZ+7,s
	sta	___fwork+T+6
@loaded:
	phd
	pea	#___fwork
	pld
	sty	FMT
	phx				; the signedness of the result
	ldx	#0
	callf	___fc_unpack
	callf	___fc_toint64
	pla
	bne	@signed
	lda	FS			; unsigned: negative values give 0, larger
	bpl	@out			; ones the all-ones maximum
	stz	L
	stz	L+2
	stz	L+4
	stz	L+6
	bra	@out
@signed:
	lda	L+6
	bmi	@saturate		; |x| >= 2^63
	lda	FS
	bpl	@out
	jsr	negate_l
	bra	@out
@saturate:
	lda	#0
	ldx	FS
	bmi	@limit			; -2^63
	lda	#$FFFF			; 2^63 - 1
@limit:
	sta	L
	sta	L+2
	sta	L+4
	eor	#$8000
	sta	L+6
@out:
	pld
	lda	___fwork+L
	sta	btmp0
	lda	___fwork+L+2
	sta	btmp0+2
	lda	___fwork+L+4
	sta	btmp1
	lda	___fwork+L+6
	sta	btmp1+2
	retf

; L..L+7 = -L..L+7 (D = ___fwork).
negate_l:
	lda	#0
	sec
	sbc	L
	sta	L
	lda	#0
	sbc	L+2
	sta	L+2
	lda	#0
	sbc	L+4
	sta	L+4
	lda	#0
	sbc	L+6
	sta	L+6
	rts
