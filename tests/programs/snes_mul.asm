; A product through the multiply/divide unit (kd -snes-muldiv runs ksim with
; --snes-math): 300 * 7 = 2100, whose low 8 bits (52) are the exit status.
	zpage	r0,r1
	section	text
	global	_main
_main:
	lda	#300
	sta	r0
	lda	#7
	sta	r1
	jsl	___mulint16snes
	rtl
