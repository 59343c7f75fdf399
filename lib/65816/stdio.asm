; The first entry points of the C library: character I/O and exit through the
; simulator's host services. Each function has its own section so that only the
; ones a program calls are linked.

	zpage	r0,r28,r29

	section	text.far.putchar
	global	_putchar
; int putchar(int c): c in A (with no-acc-parm in r0 with reg-args, else on the
; stack); writes (unsigned char)c to standard output, returns it.
_putchar:
.if noacc
.if regargs1
	lda	r0
.else
	lda	RETSZ+1,s
.endif
.endif
	wdm	$01
	and	#$FF
	retf

	section	text.far.getchar
	global	_getchar
; int getchar(void): the byte that ungetc gave back to stdin, else the next byte of
; standard input (0-255), or -1 at end of input, which also sets stdin's end flag.
_getchar:
	lda	___stdin+2
	bpl	@pushed
	wdm	$03
	bcc	@done
	sep	#$20
	a8
	lda	#1
	tsb	___stdin+1
	rep	#$20
	a16
	lda	#$FFFF
@done:
	retf
@pushed:
	pha
	lda	#$FFFF
	sta	___stdin+2
	pla
	retf

	section	text.far.puts
	global	_puts
; int puts(const char *s): s in A (near) or A/X (far and huge: the bank in the low
; byte of X), with no-acc-parm as described in setjmp.asm; writes s and a newline to
; standard output, returns 0.
_puts:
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
	sep	#$20
	a8
@next:
	lda	[r28],y
	beq	@end
	wdm	$01
	iny
	bne	@next
@end:
	lda	#10
	wdm	$01
	rep	#$20
	a16
	lda	#0
	retf

	section	text.far.exit
	global	_exit
; void exit(int status): calls __exit_hook when it is set (the C library's atexit
; sets it to the function that runs the atexit functions), then ends the program
; with the low 8 bits of status (status: as c of putchar).
_exit:
.if noacc
.if regargs1
	lda	r0
.else
	lda	RETSZ+1,s
.endif
.endif
	pha
	lda	___exit_hook
	ora	___exit_hook+2
	beq	@done
.ifn sc
	phk
.endif
	per	@done-1
	jml	[___exit_hook]
@done:
	pla
	wdm	$04
	stp

; void (*__exit_hook)(void): a far function pointer, 0 while no atexit function is
; registered.
	section	bss.near.exit_hook
	global	___exit_hook
___exit_hook:
	reserve	4

; The C library's streams (FILE in stdio.h): the stream number, the state bits (1
; end of input, 2 error) and the byte given back by ungetc (-1 for none).
	section	data.near.stdin
	global	___stdin
___stdin:
	db	0,0
	dw	$FFFF

	section	data.near.stdout
	global	___stdout
___stdout:
	db	1,0
	dw	$FFFF

	section	data.near.stderr
	global	___stderr
___stderr:
	db	2,0
	dw	$FFFF
