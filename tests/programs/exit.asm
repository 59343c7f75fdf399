; exit() from a nested call ends the program with its status at once.
	section	text
	global	_main
_main:
	jsl	inner
	lda	#1
	rtl
inner:
	lda	#'x'
	jsl	_putchar
	lda	#3
	jsl	_exit
	lda	#2
	rtl
