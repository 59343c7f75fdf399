; puts with a far pointer (A = address, X = bank), the string in a far section.
	section	rodata.far.text
text:
	db	"far text",0

	section	text
	global	_main
_main:
	lda	#<text
	ldx	#^text
	jsl	_puts
	rtl
