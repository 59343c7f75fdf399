; exit calls __exit_hook (what atexit sets) before ending the program, also when
; main returns: the hook writes "h" and the status stays main's.
	section	text
	global	_main
_main:
	lda	#<hook
	sta	!___exit_hook
	lda	#^hook
	sta	!___exit_hook+2
	lda	#3
	rtl

hook:
	lda	#'h'
	jsl	_putchar
	lda	#77
	rtl
