; exit_hook.asm with jsr/rts calls (sc): exit calls the hook with a 2-byte return
; address.
	section	text
	global	_main
_main:
	lda	#<hook
	sta	!___exit_hook
	lda	#^hook
	sta	!___exit_hook+2
	lda	#3
	rts

hook:
	lda	#'h'
	jsr	_putchar
	lda	#77
	rts
