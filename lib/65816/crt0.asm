; Start-up code: the image's entry point.
;
; ksim starts here in emulation mode. We switch to native mode with 16-bit registers,
; set the stack, the direct page (0) and the data bank, clear the bss range, reserve
; room for the program arguments, call _main and exit with its result.
;
; _main is called with A = argc and X = the address (bank 0) of an area big enough
; for the argument vector (4 bytes per entry, argc + 1 entries) followed by the
; argument strings; initmainargs fills it when main asks for its arguments. Eight
; zero bytes are pushed as main's stack parameter slots (argv goes in the first).
; With no-acc-parm argc goes where main takes its first parameter instead (r0 with
; reg-args, else the first stack slot, argv then in the second), and so does the
; status handed to exit.
; main's result goes to exit, which runs the atexit functions.

	zpage	r0,r28,r29,r30,r31
	section	text.far.startup
	global	__start

__start:
	clc
	xce
	rep	#$30
	a16
	x16
	lda	#__stack_init
	tcs
	lda	#0
	tcd
	sep	#$20
	a8
	lda	#^__DBR_init
	pha
	plb

	; Clear [__bss_start, __bss_end): whole 64 KiB chunks first, then the rest.
	rep	#$20
	a16
	lda	#<__bss_start
	sta	r28
	lda	#^__bss_start
	sta	r28+2
	lda	#<(__bss_end-__bss_start)
	sta	r30
	ldx	#^(__bss_end-__bss_start)
	sep	#$20
	a8
	lda	#0
@chunk:
	cpx	#0
	beq	@tail
	ldy	#0
@fill:
	sta	[r28],y
	iny
	bne	@fill
	rep	#$20
	a16
	inc	r28+2
	sep	#$20
	a8
	lda	#0
	dex
	bra	@chunk
@tail:
	ldy	r30
	beq	@cleared
@last:
	dey
	sta	[r28],y
	cpy	#0
	bne	@last
@cleared:
	rep	#$20
	a16

	; Argument area: 4 * (argc + 1) bytes of vector, then the strings.
	wdm	$05
	sta	r28
	ina
	asl	a
	asl	a
	stx	r30
	clc
	adc	r30
	sta	r30
	tsc
	sec
	sbc	r30
	tcs
	ina
	tax
	lda	r28
	pea	#0
	pea	#0
	pea	#0
.if noacc
.if regargs1
	sta	r0
	pea	#0
.else
	pha
.endif
.else
	pea	#0
.endif
	callf	_main
.if noacc
.if regargs1
	sta	r0
.else
	pha
	callf	_exit
.endif
.endif
	jml	_exit
