; long instructions(void): the simulator's instruction counter (its low 32 bits),
; for the programs that check that an access is executed.
	section	text.far.instructions
	global	_instructions
_instructions:
	wdm	$08
	rtl
