; setjmp and longjmp.
;
; jmp_buf (62 bytes): offset 0 the stack pointer at setjmp's entry, 2 the return
; address (low word, then the bank byte and a zero byte), 6 the zero-page registers
; r0-r27. Saving r0-r27 covers every register a caller may keep across the call
; (whatever volatile-regs it was compiled with) and the frame pointer r26/r27; the
; scratch registers r28-r31 and btmp0-btmp3 are not kept.
;
; int setjmp(jmp_buf env): env in A (near) or A/X (far and huge: the bank in the
; low byte of X); returns 0. With no-acc-parm env is on the stack (a far or huge one
; in 4 bytes, the bank in the low byte of the second word), or in r0 when it is near
; and reg-args is given.
; void longjmp(jmp_buf env, int value): env as for setjmp; value in the next free
; argument register of reg-args (r0 after an env in A, r1 after an env in r0), else
; on the stack after the stack arguments before it;
; restores the registers and the stack pointer, puts the return address back in
; its slot (the stack below the caller may have been reused since) and returns
; from setjmp with value, or 1 when value is 0.

	zpage	r0,r1,r28,r29,r30

ENVREGS = 6
REGBYTES = 56

	section	text.far.setjmp
	global	_setjmp
_setjmp:
.if noacc
.if tiny
.if regargs1
	lda	r0
.else
	lda	RETSZ+1,s
.endif
.else
	lda	RETSZ+3,s
	tax
	lda	RETSZ+1,s
.endif
.endif
	sta	r28
.if tiny
	stz	r28+2
.else
	txa
	and	#$FF
	sta	r28+2
.endif
	ldy	#0
	tsc
	sta	[r28],y
	ldy	#2
	lda	1,s
	sta	[r28],y
	ldy	#4
.if sc
	lda	#0
.else
	lda	3,s
	and	#$FF
.endif
	sta	[r28],y
	ldy	#ENVREGS
	ldx	#0
@save:
	lda	r0,x
	sta	[r28],y
	iny
	iny
	inx
	inx
	cpx	#REGBYTES
	bne	@save
	lda	#0
	retf

	section	text.far.longjmp
	global	_longjmp
_longjmp:
.if noacc
.if tiny
.if regargs1
	lda	r0
.else
	lda	RETSZ+1,s
.endif
.else
	lda	RETSZ+3,s
	tax
	lda	RETSZ+1,s
.endif
.endif
	sta	r28
.if tiny
	stz	r28+2
.else
	txa
	and	#$FF
	sta	r28+2
.endif
.if noacc
.if tiny
.if regargs1
.if regargs2
	lda	r1
.else
	lda	RETSZ+1,s
.endif
.else
	lda	RETSZ+3,s
.endif
.else
.if regargs1
	lda	r0
.else
	lda	RETSZ+5,s
.endif
.endif
.else
.if regargs1
	lda	r0
.else
	lda	RETSZ+1,s
.endif
.endif
	bne	@keep
	ina
@keep:
	sta	r30
	ldy	#ENVREGS
	ldx	#0
@restore:
	lda	[r28],y
	sta	r0,x
	iny
	iny
	inx
	inx
	cpx	#REGBYTES
	bne	@restore
	ldy	#0
	lda	[r28],y
	tcs
	ldy	#2
	lda	[r28],y
	sta	1,s
.ifn sc
	ldy	#4
	sep	#$20
	a8
	lda	[r28],y
	sta	3,s
	rep	#$20
	a16
.endif
	lda	r30
	retf
