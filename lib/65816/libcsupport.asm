; Assembly support of the C library (lib/65816/libc): standard error output, the
; heap bounds, _Exit and the names of the printf variants under kelp's mask-opt.

	zpage	r0

	section	text.far.put_error_char
	global	___put_error_char
; int __put_error_char(int c): c as for putchar; writes (unsigned char)c to
; standard error and returns it.
___put_error_char:
.if noacc
.if regargs1
	lda	r0
.else
	lda	RETSZ+1,s
.endif
.endif
	wdm	$02
	and	#$FF
	retf

; unsigned long __heap_base(void), __heap_limit(void): the bounds [base, limit) of
; the memory malloc manages, in A (low word) and X (high word). In the tiny model
; the heap is the rest of bank 0 after the bss (none when the bss reaches past
; bank 0); otherwise all memory after the last far section.
	section	text.far.heap_base
	global	___heap_base
___heap_base:
.if tiny
	lda	#^__bss_end
	bne	@none
	lda	#<__bss_end
	ldx	#0
	retf
@none:
	lda	#0
	ldx	#1
	retf
.else
	lda	#<__heap_start
	ldx	#^__heap_start
	retf
.endif

	section	text.far.heap_limit
	global	___heap_limit
___heap_limit:
.if tiny
	lda	#0
	ldx	#1
.else
	lda	#<__heap_end
	ldx	#^__heap_end
.endif
	retf

	section	text.far._Exit
	global	__Exit
; void _Exit(int status): ends the program at once with the low 8 bits of status
; (status: as c of putchar).
__Exit:
.if noacc
.if regargs1
	lda	r0
.else
	lda	RETSZ+1,s
.endif
.endif
	wdm	$04
	stp

; With mask-opt kelp calls printf.1 (fprintf.1, sprintf.1) for a literal format:
; the whole function serves every mask.
	section	text.far.printf_1
	global	_printf.1
_printf.1:
	jml	_printf

	section	text.far.fprintf_1
	global	_fprintf.1
_fprintf.1:
	jml	_fprintf

	section	text.far.sprintf_1
	global	_sprintf.1
_sprintf.1:
	jml	_sprintf
