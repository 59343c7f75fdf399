; Block copies of the runtime: ___hcopy_* between 24-bit addresses (crossing bank
; boundaries, sizes below and above 64 KiB, odd and even) and ___fmvn with banks
; known at run time. Each case fills the source with a sequence that repeats only
; every 16 MiB, puts guard bytes around the destination, copies and compares;
; it prints one line per case: "ok", or "bad" and the case number. r10 must keep
; its value through every copy.
	zpage	r0,r1,r2,r3,r4,r5,r6,r7,r8,r9,r10,r28,r29,r30,r31
	section	text
	global	_main
_main:
	lda	#$1234
	sta	r10
; case 0: 1 bytes $020000 -> $030000 with ___hcopy_odd_s
	lda	#$0000
	sta	r0
	lda	#$0002
	sta	r0+2
	lda	#$0000
	sta	r6
	lda	#$0003
	sta	r6+2
	lda	#$0001
	sta	r2
	lda	#$0000
	sta	r2+2
	jsr	prepare
	lda	#$0000
	sta	r28
	lda	#$0002
	sta	r28+2
	lda	#$0000
	sta	r30
	lda	#$0003
	sta	r30+2
	ldy	#$0001
	jsl	___hcopy_odd_s
	lda	#0
	jsr	verify
; case 1: 2 bytes $020001 -> $030003 with ___hcopy_even_s
	lda	#$0001
	sta	r0
	lda	#$0002
	sta	r0+2
	lda	#$0003
	sta	r6
	lda	#$0003
	sta	r6+2
	lda	#$0002
	sta	r2
	lda	#$0000
	sta	r2+2
	jsr	prepare
	lda	#$0001
	sta	r28
	lda	#$0002
	sta	r28+2
	lda	#$0003
	sta	r30
	lda	#$0003
	sta	r30+2
	ldy	#$0002
	jsl	___hcopy_even_s
	lda	#1
	jsr	verify
; case 2: 3 bytes $02FFFF -> $03FFFE with ___hcopy_odd_s
	lda	#$FFFF
	sta	r0
	lda	#$0002
	sta	r0+2
	lda	#$FFFE
	sta	r6
	lda	#$0003
	sta	r6+2
	lda	#$0003
	sta	r2
	lda	#$0000
	sta	r2+2
	jsr	prepare
	lda	#$FFFF
	sta	r28
	lda	#$0002
	sta	r28+2
	lda	#$FFFE
	sta	r30
	lda	#$0003
	sta	r30+2
	ldy	#$0003
	jsl	___hcopy_odd_s
	lda	#2
	jsr	verify
; case 3: 255 bytes $0200F0 -> $0300F3 with ___hcopy_odd_s
	lda	#$00F0
	sta	r0
	lda	#$0002
	sta	r0+2
	lda	#$00F3
	sta	r6
	lda	#$0003
	sta	r6+2
	lda	#$00FF
	sta	r2
	lda	#$0000
	sta	r2+2
	jsr	prepare
	lda	#$00F0
	sta	r28
	lda	#$0002
	sta	r28+2
	lda	#$00F3
	sta	r30
	lda	#$0003
	sta	r30+2
	ldy	#$00FF
	jsl	___hcopy_odd_s
	lda	#3
	jsr	verify
; case 4: 256 bytes $02FF80 -> $03FF81 with ___hcopy_even_s
	lda	#$FF80
	sta	r0
	lda	#$0002
	sta	r0+2
	lda	#$FF81
	sta	r6
	lda	#$0003
	sta	r6+2
	lda	#$0100
	sta	r2
	lda	#$0000
	sta	r2+2
	jsr	prepare
	lda	#$FF80
	sta	r28
	lda	#$0002
	sta	r28+2
	lda	#$FF81
	sta	r30
	lda	#$0003
	sta	r30+2
	ldy	#$0100
	jsl	___hcopy_even_s
	lda	#4
	jsr	verify
; case 5: 4097 bytes $02F000 -> $03F801 with ___hcopy_odd_s
	lda	#$F000
	sta	r0
	lda	#$0002
	sta	r0+2
	lda	#$F801
	sta	r6
	lda	#$0003
	sta	r6+2
	lda	#$1001
	sta	r2
	lda	#$0000
	sta	r2+2
	jsr	prepare
	lda	#$F000
	sta	r28
	lda	#$0002
	sta	r28+2
	lda	#$F801
	sta	r30
	lda	#$0003
	sta	r30+2
	ldy	#$1001
	jsl	___hcopy_odd_s
	lda	#5
	jsr	verify
; case 6: 65535 bytes $020000 -> $040000 with ___hcopy_odd_s
	lda	#$0000
	sta	r0
	lda	#$0002
	sta	r0+2
	lda	#$0000
	sta	r6
	lda	#$0004
	sta	r6+2
	lda	#$FFFF
	sta	r2
	lda	#$0000
	sta	r2+2
	jsr	prepare
	lda	#$0000
	sta	r28
	lda	#$0002
	sta	r28+2
	lda	#$0000
	sta	r30
	lda	#$0004
	sta	r30+2
	ldy	#$FFFF
	jsl	___hcopy_odd_s
	lda	#6
	jsr	verify
; case 7: 65536 bytes $020000 -> $040000 with ___hcopy_even
	lda	#$0000
	sta	r0
	lda	#$0002
	sta	r0+2
	lda	#$0000
	sta	r6
	lda	#$0004
	sta	r6+2
	lda	#$0000
	sta	r2
	lda	#$0001
	sta	r2+2
	jsr	prepare
	lda	#$0000
	sta	r28
	lda	#$0002
	sta	r28+2
	lda	#$0000
	sta	r30
	lda	#$0004
	sta	r30+2
	ldy	#$0000
	ldx	#$0001
	jsl	___hcopy_even
	lda	#7
	jsr	verify
; case 8: 70000 bytes $02FFF0 -> $05FFF8 with ___hcopy_even
	lda	#$FFF0
	sta	r0
	lda	#$0002
	sta	r0+2
	lda	#$FFF8
	sta	r6
	lda	#$0005
	sta	r6+2
	lda	#$1170
	sta	r2
	lda	#$0001
	sta	r2+2
	jsr	prepare
	lda	#$FFF0
	sta	r28
	lda	#$0002
	sta	r28+2
	lda	#$FFF8
	sta	r30
	lda	#$0005
	sta	r30+2
	ldy	#$1170
	ldx	#$0001
	jsl	___hcopy_even
	lda	#8
	jsr	verify
; case 9: 131073 bytes $060010 -> $08FFF1 with ___hcopy_odd
	lda	#$0010
	sta	r0
	lda	#$0006
	sta	r0+2
	lda	#$FFF1
	sta	r6
	lda	#$0008
	sta	r6+2
	lda	#$0001
	sta	r2
	lda	#$0002
	sta	r2+2
	jsr	prepare
	lda	#$0010
	sta	r28
	lda	#$0006
	sta	r28+2
	lda	#$FFF1
	sta	r30
	lda	#$0008
	sta	r30+2
	ldy	#$0001
	ldx	#$0002
	jsl	___hcopy_odd
	lda	#9
	jsr	verify
; case 10: 300 bytes $031000 -> $042000 with ___fmvn
	lda	#$1000
	sta	r0
	lda	#3
	sta	r0+2
	lda	#$2000
	sta	r6
	lda	#4
	sta	r6+2
	lda	#300
	sta	r2
	stz	r2+2
	jsr	prepare
	pea	#27392
	pea	#84
	sep	#$20
	a8
	lda	#3
	sta	3,s
	lda	#4
	sta	2,s
	rep	#$20
	a16
	ldx	#$1000
	ldy	#$2000
	lda	#299
	jsl	___fmvn
	pla
	pla
	phb
	sep	#$20
	a8
	pla
	rep	#$20
	a16
	and	#$FF
	beq	@bank_kept
	lda	#'B'
	jsl	_putchar
@bank_kept:
	lda	#10
	jsr	verify
	lda	#0
	rtl

; prepare: r0/r1 = source, r2/r3 = size, r6/r7 = destination. Fills the source
; with the sequence and the destination (plus two bytes either side) with $EE.
prepare:
	lda	r0
	sta	r8
	lda	r0+2
	sta	r8+2
	lda	r2
	sta	r4
	lda	r2+2
	sta	r4+2
	lda	#$ACE1
	sta	r28
	stz	r30
@fill:
	lda	r4
	ora	r4+2
	beq	@guards
	jsr	next_value
	sep	#$20
	a8
	sta	[r8]
	rep	#$20
	a16
	jsr	advance
	bra	@fill
@guards:
	lda	r6
	sec
	sbc	#2
	sta	r8
	lda	r6+2
	sbc	#0
	sta	r8+2
	lda	r2
	clc
	adc	#4
	sta	r4
	lda	r2+2
	adc	#0
	sta	r4+2
@guard:
	lda	r4
	ora	r4+2
	beq	@done
	sep	#$20
	a8
	lda	#$EE
	sta	[r8]
	rep	#$20
	a16
	jsr	advance
	bra	@guard
@done:
	rts

; r8/r9 += 1 (24 bits), r4/r5 -= 1.
advance:
	inc	r8
	bne	@count
	inc	r8+2
@count:
	lda	r4
	bne	@low
	dec	r4+2
@low:
	dec	r4
	rts

; Next byte of the sequence in A: the high byte of a 16-bit linear congruential
; generator (r28) plus the number of its full periods so far (r30).
next_value:
	lda	r28
	asl	a
	asl	a
	clc
	adc	r28
	ina
	sta	r28
	bne	@byte
	inc	r30
@byte:
	xba
	clc
	adc	r30
	and	#$FF
	rts

; verify: A = case number. Compares the destination with the source and checks the
; guard bytes and r10; prints "ok" or "bad N".
verify:
	sta	r5
	lda	r0
	sta	r8
	lda	r0+2
	sta	r8+2
	lda	r6
	sta	r28
	lda	r6+2
	sta	r28+2
	lda	r2
	sta	r4
	lda	r2+2
	sta	r4+2
	lda	r10
	cmp	#$1234
	bne	@bad
@compare:
	lda	r4
	ora	r4+2
	beq	@after
	lda	[r8]
	eor	[r28]
	and	#$FF
	bne	@bad
	inc	r28
	bne	@next
	inc	r28+2
@next:
	jsr	advance
	bra	@compare
@after:
	lda	[r28]
	cmp	#$EEEE
	bne	@bad
	lda	r6
	sec
	sbc	#2
	sta	r28
	lda	r6+2
	sbc	#0
	sta	r28+2
	lda	[r28]
	cmp	#$EEEE
	bne	@bad
	lda	#'o'
	jsl	_putchar
	lda	#'k'
	jsl	_putchar
	bra	@eol
@bad:
	lda	#'b'
	jsl	_putchar
	lda	#'a'
	jsl	_putchar
	lda	#'d'
	jsl	_putchar
	lda	#' '
	jsl	_putchar
	lda	r5
	clc
	adc	#'A'
	jsl	_putchar
@eol:
	lda	#10
	jsl	_putchar
	rts
