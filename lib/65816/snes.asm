; Multiplication and division through the multiply/divide unit at $4202-$4217:
; write the multiplicand to $4202 and the multiplier to $4203 (8 x 8 bits, product
; in $4216/$4217 after 8 cycles), or the dividend to $4204/$4205 and the divisor to
; $4206 (16 / 8 bits, quotient in $4214/$4215 and remainder in $4216/$4217 after
; 16 cycles). The waits below are padded with nops. The unit is in bank 0, which
; is the data bank.
;
; Interfaces and results are those of the software routines (mul.asm, div16.asm),
; including division by zero; divisors of 256 and above (and 0) are divided in
; software. Changes only A, X, Y, the flags and r28-r31.

	zpage	r0,r1,r4,r5,r6,r7,r28,r29,r30,r31

WRMPYA = $4202
WRMPYB = $4203
WRDIV = $4204
WRDIVB = $4206
RDDIV = $4214
RDMPY = $4216

	section	text.far.mulint8snes
	global	___mulint8snes
; char in A times char in r0, product's low byte in A.
___mulint8snes:
	sep	#$20
	a8
	sta	!WRMPYA
	lda	r0
	sta	!WRMPYB
	nop
	nop
	nop
	nop
	rep	#$20
	a16
	lda	!RDMPY
	and	#$FF
	retf

	section	text.far.mulint16snes
	global	___mulint16snes
; r0 * r1 mod 2^16 = lo*lo + ((lo0*hi1 + hi0*lo1) << 8).
___mulint16snes:
	sep	#$20
	a8
	lda	r0
	sta	!WRMPYA
	lda	r1
	sta	!WRMPYB
	nop
	nop
	nop
	nop
	ldx	!RDMPY
	stx	r28			; lo0 * lo1
	lda	r1+1
	sta	!WRMPYB
	nop
	nop
	nop
	nop
	lda	!RDMPY
	sta	r30			; low byte of lo0 * hi1
	lda	r0+1
	sta	!WRMPYA
	lda	r1
	sta	!WRMPYB
	nop
	nop
	nop
	nop
	lda	!RDMPY			; low byte of hi0 * lo1
	clc
	adc	r30
	clc
	adc	r28+1
	sta	r28+1
	rep	#$20
	a16
	lda	r28
	retf

	section	text.far.mulint32snes
	global	___mulint32snes
; r6/r7 * r4/r5 mod 2^32 in A/X: the sum of the byte products a[i] * b[j] with
; i + j <= 3, each added at byte i + j of r28/r29. The registers of the unit are
; written in 16-bit mode where the byte above is harmless ($4203 with $4204), and
; each product is added while the unit computes the next one.
___mulint32snes:
	sep	#$20
	a8
	lda	r6+0
	sta	!WRMPYA
	rep	#$20
	a16
	lda	r4+0
	sta	!WRMPYB
	stz	r28+2
	nop
	nop
	ldx	!RDMPY
	lda	r4+1
	sta	!WRMPYB
	stx	r28
	nop
	nop
	ldx	!RDMPY
	lda	r4+2
	sta	!WRMPYB
	txa
	clc
	adc	r28+1
	sta	r28+1
	bcc	@c0
	inc	r28+3
@c0:
	ldx	!RDMPY
	lda	r4+3
	sta	!WRMPYB
	txa
	clc
	adc	r28+2
	sta	r28+2
	ldx	!RDMPY
	sep	#$20
	a8
	lda	r6+1
	sta	!WRMPYA
	rep	#$20
	a16
	lda	r4+0
	sta	!WRMPYB
	txa
	clc
	adc	r28+3
	sta	r28+3
	ldx	!RDMPY
	lda	r4+1
	sta	!WRMPYB
	txa
	clc
	adc	r28+1
	sta	r28+1
	bcc	@c3
	inc	r28+3
@c3:
	ldx	!RDMPY
	lda	r4+2
	sta	!WRMPYB
	txa
	clc
	adc	r28+2
	sta	r28+2
	ldx	!RDMPY
	sep	#$20
	a8
	lda	r6+2
	sta	!WRMPYA
	rep	#$20
	a16
	lda	r4+0
	sta	!WRMPYB
	txa
	clc
	adc	r28+3
	sta	r28+3
	ldx	!RDMPY
	lda	r4+1
	sta	!WRMPYB
	txa
	clc
	adc	r28+2
	sta	r28+2
	ldx	!RDMPY
	sep	#$20
	a8
	lda	r6+3
	sta	!WRMPYA
	rep	#$20
	a16
	lda	r4+0
	sta	!WRMPYB
	txa
	clc
	adc	r28+3
	sta	r28+3
	nop
	nop
	nop
	nop
	ldx	!RDMPY
	txa
	clc
	adc	r28+3
	sta	r28+3
	lda	r28
	ldx	r28+2
	retf

	section	text.far.div16snes
	global	___divuint16snes,___moduint16snes,___divint16snes,___modint16snes

; Unsigned core: r28 = dividend in, quotient out; r30 = divisor; remainder in A.
udiv16snes:
	lda	r30
	beq	@soft
	cmp	#256
	bcs	@soft
	lda	r28
	sta	!WRDIV
	sep	#$20
	a8
	lda	r30
	sta	!WRDIVB
	rep	#$20
	a16
	nop
	nop
	nop
	nop
	nop
	nop
	nop
	nop
	lda	!RDDIV
	sta	r28
	lda	!RDMPY
	rts
@soft:
	callf	___udiv16far	; the software core of div16.asm
	rts

sabs16snes:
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

___divuint16snes:
	lda	r1
	beq	@byzero
	sta	r30
	lda	r0
	sta	r28
	jsr	udiv16snes
	lda	r28
	retf
@byzero:
	lda	#$FFFF
	retf

___moduint16snes:
	lda	r0
	sta	r28
	lda	r1
	sta	r30
	jsr	udiv16snes
	retf

___divint16snes:
	lda	r1
	beq	@byzero
	eor	r0
	tay
	jsr	sabs16snes
	jsr	udiv16snes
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

___modint16snes:
	ldy	r0
	jsr	sabs16snes
	jsr	udiv16snes
	cpy	#$8000
	bcc	@done
	eor	#$FFFF
	ina
@done:
	retf
