; IEEE floating point (configuration ieee): float is IEEE single, double and long
; double IEEE double, both little-endian. Round to nearest, ties to even; subnormals,
; infinities and NaN as the formats define them; every NaN result is the default NaN
; ($7FC00000 or $7FF8000000000000).
;
; The load/operate/store interface. The caller pushes the 24-bit address of an
; operand as 4 bytes (bank word first) and calls the routine; the routine removes
; the 4 bytes, so the caller adjusts nothing after the call:
;   ___floads, ___floadd     the accumulator = the value at the address
;   ___fadds ___fsubs ___fmuls ___fdivs, and the d forms: the accumulator =
;                            accumulator op value (the accumulator is the first
;                            operand: ___fsubd gives accumulator - value)
;   ___fstores, ___fstored   the value at the address = the accumulator
;   ___fcmps, ___fcmpd       compares the value at the address (first operand) with
;                            the accumulator (second): Z set when equal, N when the
;                            first is less, V when it is greater, none of the three
;                            when either is NaN (unordered); -0 equals +0
; The accumulator is runtime state (in ___fwork), not a register. These routines
; change A, X, Y and the flags only: no zero-page register, so an operand may be
; any memory, the zero-page registers (btmp0-btmp3, r0-r31) included.
;
; The conversions are ordinary runtime calls; they change A, X, Y, the flags, and
; btmp0-btmp3 only where the result goes there:
;   ___sint16toflt32, ___uint16toflt32: int in r0; float in A/X (A the low word)
;   ___sint32toflt32, ___uint32toflt32: long in r0/r1; float in A/X
;   ___flt32tosint16, ___flt32touint16 (A), ___flt32tosint32, ___flt32touint32
;     (A/X): float in r0/r1
;   ___sint16toflt64, ___uint16toflt64: int in r0; double in btmp0/btmp1
;   ___sint32toflt64, ___uint32toflt64: long in r0/r1; double in btmp0/btmp1
;   ___flt64tosint16 ... ___flt64touint32: double in btmp0/btmp1; A or A/X
;   ___flt64toflt32: double in btmp0/btmp1; float in A/X
;   ___flt32toflt64: float in r0/r1; double in btmp0/btmp1
;   ___[su]int64toflt{32,64}, ___flt{32,64}to[su]int64: the argument on the stack
;     in every configuration (removed by the caller); float in A/X, double and
;     64-bit results in btmp0/btmp1
; With msfp4 as well (the format stays IEEE) the int argument of
; ___[su]int16toflt32 is in A, and the long argument of ___[su]int32toflt32 and the
; float argument of ___flt32to[su]int{16,32} in A/X.
; With oldfp every floating argument and every long argument of a conversion to
; double comes on the stack (above the return address, removed by the caller) and
; every floating result goes to r0/r1 (float) or r0-r3 (double).
; Conversions to integers truncate toward zero and saturate to the type's limits
; (0 for negative values and unsigned types); NaN gives 0.

.if ieee

ACC = 0			; the work area of floatcore.asm
T = 8
PTR = 18
FS = 22
SLOTB = 16
L = 62
FMT = 76
U = 78

	zpage	r0,r1,r2,r3,btmp0,btmp1

	section	text.far.fltieee
	global	___floads,___floadd,___fstores,___fstored
	global	___fadds,___faddd,___fsubs,___fsubd,___fmuls,___fmuld,___fdivs,___fdivd
	global	___fcmps,___fcmpd

; Takes the operand address from above the caller's return address into PTR and
; removes it: both return addresses (this routine's and the caller's) move up four
; bytes.
take_address:
	lda	RETSZ+3,s
	sta	___fwork+PTR
	lda	RETSZ+5,s
	sta	___fwork+PTR+2
.if sc
	lda	3,s
	sta	7,s
	lda	1,s
	sta	5,s
.else
	lda	4,s
	sta	8,s
	lda	2,s
	sta	6,s
	lda	1,s
	sta	5,s
.endif
	tsc
	clc
	adc	#4
	tcs
	rts

___floads:
	jsr	take_address
	phd
	pea	#___fwork
	pld
	ldy	#0
	lda	[PTR],y
	sta	ACC
	ldy	#2
	lda	[PTR],y
	sta	ACC+2
	pld
	retf

___floadd:
	jsr	take_address
	phd
	pea	#___fwork
	pld
	jsr	fetch_double
	ldx	#6
@word:
	lda	T,x
	sta	ACC,x
	dex
	dex
	bpl	@word
	pld
	retf

___fstores:
	jsr	take_address
	phd
	pea	#___fwork
	pld
	ldy	#0
	lda	ACC
	sta	[PTR],y
	ldy	#2
	lda	ACC+2
	sta	[PTR],y
	pld
	retf

___fstored:
	jsr	take_address
	phd
	pea	#___fwork
	pld
	ldy	#0
	lda	ACC
	sta	[PTR],y
	ldy	#2
	lda	ACC+2
	sta	[PTR],y
	ldy	#4
	lda	ACC+4
	sta	[PTR],y
	ldy	#6
	lda	ACC+6
	sta	[PTR],y
	pld
	retf

; The value at PTR to T: 2 words (single) or 4 (double).
fetch_single:
	ldy	#0
	lda	[PTR],y
	sta	T
	ldy	#2
	lda	[PTR],y
	sta	T+2
	rts
fetch_double:
	jsr	fetch_single
	ldy	#4
	lda	[PTR],y
	sta	T+4
	ldy	#6
	lda	[PTR],y
	sta	T+6
	rts

___fadds:
	jsr	enter_single
	bra	add
___faddd:
	jsr	enter_double
add:
	callf	___fc_add
	bra	leave
___fsubs:
	jsr	enter_single
	bra	subtract
___fsubd:
	jsr	enter_double
subtract:
	lda	FS+SLOTB
	eor	#$8000
	sta	FS+SLOTB
	callf	___fc_add
	bra	leave
___fmuls:
	jsr	enter_single
	bra	multiply
___fmuld:
	jsr	enter_double
multiply:
	callf	___fc_mul
	bra	leave
___fdivs:
	jsr	enter_single
	bra	divide
___fdivd:
	jsr	enter_double
divide:
	callf	___fc_div
	; fall through

; The result (slot A) rounded into the accumulator; back to the caller's direct page.
leave:
	callf	___fc_pack
	ldx	#6
@word:
	lda	T,x
	sta	ACC,x
	dex
	dex
	bpl	@word
	pld
	retf

; Entry of an operation: takes the address, switches to the work area (the caller's
; D stays on the stack below this routine's return address, for leave), unpacks the
; operand to slot B and the accumulator to slot A.
enter_single:
	lda	#0
	bra	enter
enter_double:
	lda	#1
enter:
	sta	___fwork+FMT
	plx				; this routine's return address
	jsr	take_address
	phd
	phx
	pea	#___fwork
	pld
	lda	FMT
	bne	@double
	jsr	fetch_single
	bra	@unpack
@double:
	jsr	fetch_double
@unpack:
	ldx	#SLOTB
	callf	___fc_unpack
	ldx	#6
@word:
	lda	ACC,x
	sta	T,x
	dex
	dex
	bpl	@word
	ldx	#0
	callf	___fc_unpack
	rts

; ---------------------------------------------------------------------------------
; Comparison on the packed values: NaN is unordered, two zeros are equal, otherwise
; a value whose sign is set has its other bits inverted, which orders all values
; as signed integers.

___fcmps:
	lda	#0
	bra	compare
___fcmpd:
	lda	#1
compare:
	sta	___fwork+FMT
	jsr	take_address
	phd
	pea	#___fwork
	pld
	lda	FMT
	bne	@double
	jsr	fetch_single		; widened to 4 words, the bits at the top
	lda	T
	sta	T+4
	lda	T+2
	sta	T+6
	stz	T
	stz	T+2
	lda	ACC
	sta	U+4
	lda	ACC+2
	sta	U+6
	stz	U
	stz	U+2
	bra	@compare
@double:
	jsr	fetch_double
	ldx	#6
@copy_double:
	lda	ACC,x
	sta	U,x
	dex
	dex
	bpl	@copy_double
@compare:
	ldx	#T
	jsr	nan_or_key
	bcs	@unordered
	ldx	#U
	jsr	nan_or_key
	bcs	@unordered
	ldx	#T			; both zero (the keys 0 and -1)
	jsr	zero_key
	bne	@ordered
	ldx	#U
	jsr	zero_key
	beq	@equal
@ordered:
	lda	T+6			; the top words as signed numbers
	sec
	sbc	U+6
	beq	@lower
	bvc	@sign
	eor	#$8000
@sign:
	bmi	@less
	bra	@greater
@lower:
	ldx	#4
@word:
	lda	T,x
	cmp	U,x
	bcc	@less
	bne	@greater
	dex
	dex
	bpl	@word
@equal:
	pld
	rep	#$C0
	sep	#$02
	retf
@less:
	pld
	rep	#$42
	sep	#$80
	retf
@greater:
	pld
	rep	#$82
	sep	#$40
	retf
@unordered:
	pld
	rep	#$C2
	retf

; Z set when the key at X is a zero's: 0 or -1.
zero_key:
	lda	0,x
	ora	2,x
	ora	4,x
	ora	6,x
	beq	@done
	lda	0,x
	and	2,x
	and	4,x
	and	6,x
	inc	a
@done:
	rts

; X = a widened value (4 words, the format's bits at the top; a single has 32 zero
; bits below): carry set when it is NaN, else carry clear and the value replaced by
; its ordering key.
nan_or_key:
	lda	6,x
	and	#$7FFF
	ldy	FMT
	bne	@double
	cmp	#$7F80
	bcc	@key
	bne	@nan
	lda	4,x
	bne	@nan
	bra	@key
@double:
	cmp	#$7FF0
	bcc	@key
	bne	@nan
	lda	4,x
	ora	2,x
	ora	0,x
	bne	@nan
@key:
	lda	6,x
	bpl	@done
	eor	#$7FFF
	sta	6,x
	lda	4,x
	eor	#$FFFF
	sta	4,x
	lda	2,x
	eor	#$FFFF
	sta	2,x
	lda	0,x
	eor	#$FFFF
	sta	0,x
@done:
	clc
	rts
@nan:
	sec
	rts

; ---------------------------------------------------------------------------------
; Conversions.

	section	text.far.fltieeeconv
	global	___sint16toflt32,___uint16toflt32,___sint32toflt32,___uint32toflt32
	global	___sint16toflt64,___uint16toflt64,___sint32toflt64,___uint32toflt64
	global	___flt32tosint16,___flt32touint16,___flt32tosint32,___flt32touint32
	global	___flt64tosint16,___flt64touint16,___flt64tosint32,___flt64touint32
	global	___flt64toflt32,___flt32toflt64

___sint16toflt32:
.ifn msfp4
	lda	r0
.endif
	phd
	pea	#___fwork
	pld
	callf	___fc_fromsint16
	bra	to_single
___uint16toflt32:
.ifn msfp4
	lda	r0
.endif
	phd
	pea	#___fwork
	pld
	callf	___fc_fromuint16
	bra	to_single
___sint32toflt32:
	jsr	float_long_argument
	callf	___fc_fromsint32
	bra	to_single
___uint32toflt32:
	jsr	float_long_argument
	callf	___fc_fromuint32
to_single:
	stz	FMT
	callf	___fc_pack
	; fall through

; Returns the single in T: in A/X, with oldfp in r0/r1.
single_result:
	pld
	lda	___fwork+T
	ldx	___fwork+T+2
.if oldfp
	sta	r0
	stx	r1
.endif
	retf

___sint16toflt64:
	lda	r0
	phd
	pea	#___fwork
	pld
	callf	___fc_fromsint16
	bra	to_double
___uint16toflt64:
	lda	r0
	phd
	pea	#___fwork
	pld
	callf	___fc_fromuint16
	bra	to_double
___sint32toflt64:
	jsr	long_argument
	callf	___fc_fromsint32
	bra	to_double
___uint32toflt64:
	jsr	long_argument
	callf	___fc_fromuint32
to_double:
	lda	#1
	sta	FMT
	callf	___fc_pack
	; fall through

; Returns the double in T: in btmp0/btmp1, with oldfp in r0-r3.
double_result:
	pld
	ldx	#6
@word:
	lda	___fwork+T,x
.if oldfp
	sta	r0,x
.else
	sta	btmp0,x
.endif
	dex
	dex
	bpl	@word
	retf

; The long argument of a conversion to float: as for long_argument, but with msfp4
; (and not oldfp) it is in A/X already.
float_long_argument:
.if msfp4
.ifn oldfp
	bra	enter_work
.endif
.endif
	; fall through

; A long argument (r0/r1, or the stack with oldfp) in A/X; switches to the work
; area (the caller's D goes below this routine's return address).
long_argument:
.if oldfp
	lda	RETSZ+5,s
	tax
	lda	RETSZ+3,s
.else
	lda	r0
	ldx	r1
.endif
enter_work:
	ply
	phd
	phy
	pea	#___fwork
	pld
	rts

; The float argument of a conversion to an integer: as for float_in_r0, but with
; msfp4 (and not oldfp) it is in A/X.
single_argument:
.if msfp4
.ifn oldfp
	sta	___fwork+T
	stx	___fwork+T+2
	lda	#0
	bra	unpack_argument
.endif
.endif
	; fall through

; A float argument (r0/r1, or the stack with oldfp) unpacked to slot A, in the work
; area as for long_argument.
float_in_r0:
.if oldfp
	lda	RETSZ+3,s
	sta	___fwork+T
	lda	RETSZ+5,s
	sta	___fwork+T+2
.else
	lda	r0
	sta	___fwork+T
	lda	r1
	sta	___fwork+T+2
.endif
	lda	#0
	bra	unpack_argument

; A double argument (btmp0/btmp1, or the stack with oldfp).
double_argument:
.if oldfp
	lda	RETSZ+3,s
	sta	___fwork+T
	lda	RETSZ+5,s
	sta	___fwork+T+2
	lda	RETSZ+7,s
	sta	___fwork+T+4
	lda	RETSZ+9,s
	sta	___fwork+T+6
.else
	ldx	#6
@word:
	lda	btmp0,x
	sta	___fwork+T,x
	dex
	dex
	bpl	@word
.endif
	lda	#1
unpack_argument:
	sta	___fwork+FMT
	ply
	phd
	phy
	pea	#___fwork
	pld
	ldx	#0
	callf	___fc_unpack
	rts

___flt32tosint16:
	jsr	single_argument
	bra	to_sint16
___flt64tosint16:
	jsr	double_argument
to_sint16:
	callf	___fc_tosint16
	pld
	retf

___flt32touint16:
	jsr	single_argument
	bra	to_uint16
___flt64touint16:
	jsr	double_argument
to_uint16:
	callf	___fc_touint16
	pld
	retf

___flt32tosint32:
	jsr	single_argument
	bra	to_sint32
___flt64tosint32:
	jsr	double_argument
to_sint32:
	callf	___fc_tosint32
	pld
	retf

___flt32touint32:
	jsr	single_argument
	bra	to_uint32
___flt64touint32:
	jsr	double_argument
to_uint32:
	callf	___fc_touint32
	pld
	retf

___flt64toflt32:
	jsr	double_argument
	stz	FMT
	callf	___fc_pack
	jmp	single_result

___flt32toflt64:
	jsr	float_in_r0
	lda	#1
	sta	FMT
	callf	___fc_pack
	jmp	double_result

; ---------------------------------------------------------------------------------
; The 64-bit integer conversions (argument on the stack, see floatcore.asm).
	section	text.far.fltieeeint64
	global	___sint64toflt32,___uint64toflt32,___sint64toflt64,___uint64toflt64
	global	___flt32tosint64,___flt32touint64,___flt64tosint64,___flt64touint64

___sint64toflt32:
	lda	#0
	ldx	#$8000
	jmp	>___fc_int64tofloat
___uint64toflt32:
	lda	#0
	ldx	#0
	jmp	>___fc_int64tofloat
___sint64toflt64:
	lda	#1
	ldx	#$8000
	jmp	>___fc_int64tofloat
___uint64toflt64:
	lda	#1
	ldx	#0
	jmp	>___fc_int64tofloat
___flt32tosint64:
	lda	#0
	ldx	#1
	jmp	>___fc_floattoint64
___flt32touint64:
	lda	#0
	ldx	#0
	jmp	>___fc_floattoint64
___flt64tosint64:
	lda	#1
	ldx	#1
	jmp	>___fc_floattoint64
___flt64touint64:
	lda	#1
	ldx	#0
	jmp	>___fc_floattoint64

.endif
