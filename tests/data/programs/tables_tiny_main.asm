; Reads the data of tables_tiny.c through its near pointers and prints it as
; 16-bit hexadecimal words.
	section	text
	global	_main
_main:
	; *pt
	lda	_pt
	sta	r0
	lda	(r0)
	jsl	print_hex
	; n1.value, n1.next->value, n2.next
	lda	_n1
	jsl	print_hex
	lda	_n1+2
	sta	r0
	lda	(r0)
	jsl	print_hex
	lda	_n2+2
	jsl	print_hex
	jsl	print_newline
	; *pk, d (four words), buf
	lda	_pk
	sta	r0
	lda	(r0)
	jsl	print_hex
	lda	_d
	jsl	print_hex
	lda	_d+2
	jsl	print_hex
	lda	_d+4
	jsl	print_hex
	lda	_d+6
	jsl	print_hex
	lda	_buf
	ora	_buf+3
	jsl	print_hex
	jsl	print_newline
	lda	#0
	rtl
