; setjmp.asm in the tiny model with jsr/rts calls (a 2-byte return address and
; a near jmp_buf).
;
; setjmp and longjmp: longjmp from a nested call returns from setjmp again, first
; with 1 for a value of 0, then with the value given; the callee-saved zero-page
; registers and the stack pointer are those of the setjmp call. Writes "1ok7ok"
; and ends with status 7.
	zpage	r16,r27

	section	bss
env:	reserve	62
count:	reserve	2
stack:	reserve	2

	section	text
	global	_main
_main:
	lda	#$1616
	sta	r16
	lda	#$2727
	sta	r27
	tsc
	sta	!stack
	lda	#<env
	ldx	#^env
	jsr	_setjmp
	pha
	tsc
	ina
	ina
	cmp	!stack
	bne	bad
	pla
	cmp	#0
	beq	first
	pha
	clc
	adc	#'0'
	jsr	_putchar
	lda	r16
	cmp	#$1616
	bne	bad
	lda	r27
	cmp	#$2727
	bne	bad
	lda	#'o'
	jsr	_putchar
	lda	#'k'
	jsr	_putchar
	pla
	cmp	#7
	beq	done
	lda	#7
	bra	jump
first:
	lda	#0
jump:
	ldx	#$5555
	stx	r16
	stx	r27
	jsr	nested
bad:
	lda	#99
done:
	rts

; Pushes a few bytes over the old stack, then calls longjmp(env, A).
nested:
	pea	#$EEEE
	pea	#$EEEE
	pha
	lda	#<env
	ldx	#^env
	jsr	_longjmp
	lda	#98
	rts
