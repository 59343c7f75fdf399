; Writes a line through the C library's putchar.
	section	rodata
text:
	db	"Hello, world!",10,0

	section	text
	global	_main
_main:
	ldx	#0
@next:
	lda	!text,x
	and	#$FF
	beq	@done
	phx
	jsl	_putchar
	plx
	inx
	bra	@next
@done:
	lda	#0
	rtl
