; Start-up with a bss range larger than a bank (near and huge bss): clearing it must
; end, leave the near data alone and leave the bss zero at both ends.
	section	bss.huge.big
big:
	reserve	70000

	section	bss
small:
	reserve	10

	section	data
marker:
	dw	$1234

	section	text
	global	_main
_main:
	lda	marker
	cmp	#$1234
	bne	@bad
	lda	>big
	ora	>big+69998
	ora	small
	ora	small+8
	bne	@bad
	lda	#'o'
	jsl	_putchar
	lda	#'k'
	jsl	_putchar
	lda	#0
	rtl
@bad:
	lda	#1
	rtl
