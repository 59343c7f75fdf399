; initmainargs: called by main on entry (before it saves registers or builds its
; frame) when main takes parameters. On entry A = argc and X = the argument area
; that the start-up code reserved (main has not touched either yet). The strings
; are copied from the host into the area after the vector, the vector is filled
; with pointers of the configuration's size (PTRSZ: 2 near, 3 or 4 far/huge, all
; pointing into bank 0) and a null entry, argv is stored in main's first stack
; parameter (with no-acc-parm or reg-args: where main takes its second parameter),
; and A = argc is returned for main's first parameter.
;
; Changes A, X, Y and r28-r31 (all scratch at that point of main's prologue).

	zpage	r0,r1,r28,r29,r30,r31
	section	text.far.initmainargs
	global	initmainargs

; main's first stack parameter, seen from here: our return address, then main's.
ARGV = RETSZ+RETSZ+1

initmainargs:
	sta	r28			; argc: entries left to fill
	stx	r30			; next vector entry
	txa
.if noacc
.if regargs1
.if tiny
.if regargs2
	sta	r1			; argv in r1 after argc in r0
.else
	sta	ARGV,s
.endif
.else
	sta	ARGV,s			; a far argv on the stack after argc in r0
	lda	#0
	sta	ARGV+2,s
.endif
.else
	sta	ARGV+2,s		; argv after argc (the start-up code put argc first)
	lda	#0
	sta	ARGV+4,s
.endif
.else
.if tiny
.if regargs1
	sta	r0			; argv in r0 after argc in A
.else
	sta	ARGV,s
.endif
.else
	sta	ARGV,s			; argv = the vector (bank 0)
	lda	#0
	sta	ARGV+2,s
.endif
.endif
	lda	r28
	ina
	asl	a
	asl	a
	clc
	adc	r30
	sta	r29			; first string
	tax
	ldy	#0
	wdm	$06			; host copies the strings to bank 0, address X
	ldy	r28
	beq	@end
@next:
	ldx	r30
	lda	r29
	sta	0,x
.ifn tiny
	stz	2,x
.endif
	txa
	clc
	adc	#PTRSZ
	sta	r30
	ldx	r29
	sep	#$20
	a8
@scan:
	lda	0,x
	inx
	cmp	#0
	bne	@scan
	rep	#$20
	a16
	stx	r29
	dey
	bne	@next
@end:
	ldx	r30
	stz	0,x
.ifn tiny
	stz	2,x
.endif
	lda	r28
	retf
