; puts in the tiny model: a near pointer in A (X is not part of it).
	section	rodata
text:
	db	"near text",0

	section	text
	global	_main
_main:
	lda	#text
	ldx	#$FFFF
	jsl	_puts
	rtl
