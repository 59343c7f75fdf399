; Floating point in the msfp4 format (configuration msfp4 without ieee): every
; floating type is 4 bytes, b0 = e + 128 for x = m * 2^e with 0.5 <= |m| < 1 (0 for
; zero), b1 b2 b3 = the 24-bit mantissa trunc(|m| * 2^24), high byte first, whose top
; bit (always 1) is replaced by the sign. In a register pair the low word holds b0
; and b1 (the sign is its bit 15), the high word b2 and b3.
;
; Results are rounded to nearest, ties to even. Underflow gives zero; overflow gives
; the largest magnitude, (2^24 - 1) * 2^103, with the result's sign; x / 0 the
; largest magnitude with the sign of x, and 0 / 0 the largest positive value.
; Conversions to integers truncate toward zero and saturate to the type's limits (0
; for negative values and unsigned types).
;
; Arguments and results (floats in A/X: A the low word):
;   ___addflt32, ___mulflt32: first operand in A/X, second in r2/r3; float in A/X
;   ___subflt32, ___divflt32: first operand in r2/r3, second in A/X (first - second,
;     first / second); float in A/X
;   ___cmpsflt32: first in A/X, second in r2/r3; A = -1, 0 or 1 (first less, equal,
;     greater) with N and Z set from A, so that bmi, beq and bpl branch on it
;   ___sint16toflt32, ___uint16toflt32: int in A; ___sint32toflt32,
;     ___uint32toflt32: long in A/X; float in A/X
;   ___flt32tosint16, ___flt32touint16 (A), ___flt32tosint32, ___flt32touint32
;     (A/X): float in A/X
;   ___sint64toflt32, ___uint64toflt32 (float in A/X), ___flt32tosint64,
;     ___flt32touint64 (btmp0/btmp1): the argument on the stack in every
;     configuration (removed by the caller)
; With oldfp every floating argument and the long argument of ___[su]int32toflt32
; come on the stack (the first lowest, removed by the caller) and float results go
; to r0/r1 instead of A/X.
; Negation is done in line by the compiler (bit 15 of the low word). The routines
; change A, X, Y and the flags (and r0/r1 with oldfp) only.

.if msfp4
.ifn ieee

T = 8			; the work area of floatcore.asm
FS = 22
SLOTB = 16
FMT = 76
U = 78

	zpage	r0,r1,r2,r3

	section	text.far.fltms
	global	___addflt32,___subflt32,___mulflt32,___divflt32,___cmpsflt32

___addflt32:
	jsr	first_in_ax
	callf	___fc_add
	bra	result
___subflt32:
	jsr	first_in_r2
	lda	FS+SLOTB
	eor	#$8000
	sta	FS+SLOTB
	callf	___fc_add
	bra	result
___mulflt32:
	jsr	first_in_ax
	callf	___fc_mul
	bra	result
___divflt32:
	jsr	first_in_r2
	callf	___fc_div
	; fall through

; The rounded result back to the caller (D restored first).
result:
	callf	___fc_pack
	pld
	lda	___fwork+T
	ldx	___fwork+T+2
.if oldfp
	sta	r0
	stx	r1
.endif
	retf

___cmpsflt32:
	jsr	first_in_ax
	callf	___fc_cmp
	pld
	tax				; N and Z from the result again
	retf

; The operands to T (first) and U (second): from A/X and r2/r3, or r2/r3 and A/X,
; or from the stack with oldfp; then into the work area, unpacked to slots A and B
; (the caller's D goes below this routine's return address).
first_in_ax:
.if oldfp
	bra	from_stack
.else
	sta	___fwork+T
	stx	___fwork+T+2
	lda	r2
	sta	___fwork+U
	lda	r3
	sta	___fwork+U+2
	bra	unpack_both
.endif
first_in_r2:
.if oldfp
from_stack:
	lda	RETSZ+3,s
	sta	___fwork+T
	lda	RETSZ+5,s
	sta	___fwork+T+2
	lda	RETSZ+7,s
	sta	___fwork+U
	lda	RETSZ+9,s
	sta	___fwork+U+2
.else
	sta	___fwork+U
	stx	___fwork+U+2
	lda	r2
	sta	___fwork+T
	lda	r3
	sta	___fwork+T+2
.endif
unpack_both:
	ply
	phd
	phy
	pea	#___fwork
	pld
	lda	#2
	sta	FMT
	ldx	#0
	callf	___fc_unpack
	lda	U
	sta	T
	lda	U+2
	sta	T+2
	ldx	#SLOTB
	callf	___fc_unpack
	rts

; ---------------------------------------------------------------------------------
	section	text.far.fltmsconv
	global	___sint16toflt32,___uint16toflt32,___sint32toflt32,___uint32toflt32
	global	___flt32tosint16,___flt32touint16,___flt32tosint32,___flt32touint32

___sint16toflt32:
	jsr	enter
	callf	___fc_fromsint16
	bra	packed
___uint16toflt32:
	jsr	enter
	callf	___fc_fromuint16
	bra	packed
___sint32toflt32:
	jsr	long_argument
	callf	___fc_fromsint32
	bra	packed
___uint32toflt32:
	jsr	long_argument
	callf	___fc_fromuint32
packed:
	callf	___fc_pack
	pld
	lda	___fwork+T
	ldx	___fwork+T+2
.if oldfp
	sta	r0
	stx	r1
.endif
	retf

; The long argument in A/X (from the stack with oldfp), then into the work area.
long_argument:
.if oldfp
	lda	RETSZ+5,s
	tax
	lda	RETSZ+3,s
.endif
	; fall through

; Into the work area in format msfp4, keeping A and X.
enter:
	ply
	phd
	phy
	pea	#___fwork
	pld
	ldy	#2
	sty	FMT
	rts

; The float argument (A/X, or the stack with oldfp) unpacked to slot A.
float_argument:
.if oldfp
	lda	RETSZ+5,s
	tax
	lda	RETSZ+3,s
.endif
	sta	___fwork+T
	stx	___fwork+T+2
	ply
	phd
	phy
	pea	#___fwork
	pld
	lda	#2
	sta	FMT
	ldx	#0
	callf	___fc_unpack
	rts

___flt32tosint16:
	jsr	float_argument
	callf	___fc_tosint16
	pld
	retf
___flt32touint16:
	jsr	float_argument
	callf	___fc_touint16
	pld
	retf
___flt32tosint32:
	jsr	float_argument
	callf	___fc_tosint32
	pld
	retf
___flt32touint32:
	jsr	float_argument
	callf	___fc_touint32
	pld
	retf

; ---------------------------------------------------------------------------------
; The 64-bit integer conversions (argument on the stack, see floatcore.asm).
	section	text.far.fltmsint64
	global	___sint64toflt32,___uint64toflt32,___flt32tosint64,___flt32touint64

___sint64toflt32:
	lda	#2
	ldx	#$8000
	jmp	>___fc_int64tofloat
___uint64toflt32:
	lda	#2
	ldx	#0
	jmp	>___fc_int64tofloat
___flt32tosint64:
	lda	#2
	ldx	#1
	jmp	>___fc_floattoint64
___flt32touint64:
	lda	#2
	ldx	#0
	jmp	>___fc_floattoint64

.endif
.endif
