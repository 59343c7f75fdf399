; _main's result becomes the exit status (its low 8 bits: 300 & 255 = 44).
	section	text
	global	_main
_main:
	lda	#300
	rtl
