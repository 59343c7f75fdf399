; Block-copy support for compiled code. These are always called with jsl and
; return with rtl, whatever the call model.

	zpage	r28,r29,r30,r31

	section	text.far.fmvn
	global	___fmvn
; Block move between banks known only at run time. The caller has pushed the
; four bytes $54 (mvn), destination bank, source bank, $6B (rtl) - the code of
; "mvn src,dst / rtl" - and set X = source, Y = destination, A = size - 1. We run
; that code on the stack (in bank 0) with a return to us, so that the data bank,
; which mvn changes, can be restored. The caller removes the four bytes.
___fmvn:
	phb
	pha
	tsc
	clc
	adc	#7			; the code: above A (2), B (1) and our return address (3)
	sta	r28
	stz	r28+2
	pla
	phk
	per	@back-1			; rtl adds 1
	jml	[r28]
@back:
	plb
	rtl

	section	text.far.hcopy
	global	___hcopy_even,___hcopy_odd,___hcopy_even_s,___hcopy_odd_s
; Copies between any two 24-bit addresses, across bank boundaries: the source
; address is in r28/r29, the destination address in r30/r31 (the bank in the low
; byte of r29 and r31). The size is in Y for the "_s" forms, otherwise X holds its
; high 16 bits and Y its low 16 bits; "odd" and "even" name the size's parity.
; The blocks must not overlap. Changes A, X, Y, the flags and r28-r31.

___hcopy_odd_s:
	dey
	sep	#$20
	a8
	lda	[r28],y
	sta	[r30],y
	rep	#$20
	a16
___hcopy_even_s:
	cpy	#0
	beq	@done
@loop:
	dey
	dey
	lda	[r28],y
	sta	[r30],y
	cpy	#0
	bne	@loop
@done:
	rtl

___hcopy_even:
	jsr	hcopy_banks
	bra	___hcopy_even_s

___hcopy_odd:
	jsr	hcopy_banks
	bra	___hcopy_odd_s

; Copies X whole 64 KiB chunks, moving both addresses one bank on after each.
hcopy_banks:
	cpx	#0
	beq	@done
	phy
@chunk:
	ldy	#0
@word:
	dey
	dey
	lda	[r28],y
	sta	[r30],y
	cpy	#0
	bne	@word
	inc	r28+2
	inc	r30+2
	dex
	bne	@chunk
	ply
@done:
	rts
