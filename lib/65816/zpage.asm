; Zero-page registers shared by compiled code and the runtime: r0-r31 (2 bytes
; each) followed by btmp0-btmp3 (4 bytes each), from address 0 of the direct page.
; The runtime relies on this order: r(n+1) = r(n)+2, btmp(n+1) = btmp(n)+4.

	section zpage,"adrwz"
	global	r0,r1,r2,r3,r4,r5,r6,r7
	global	r8,r9,r10,r11,r12,r13,r14,r15
	global	r16,r17,r18,r19,r20,r21,r22,r23
	global	r24,r25,r26,r27,r28,r29,r30,r31
	global	btmp0,btmp1,btmp2,btmp3

r0:	reserve	2
r1:	reserve	2
r2:	reserve	2
r3:	reserve	2
r4:	reserve	2
r5:	reserve	2
r6:	reserve	2
r7:	reserve	2
r8:	reserve	2
r9:	reserve	2
r10:	reserve	2
r11:	reserve	2
r12:	reserve	2
r13:	reserve	2
r14:	reserve	2
r15:	reserve	2
r16:	reserve	2
r17:	reserve	2
r18:	reserve	2
r19:	reserve	2
r20:	reserve	2
r21:	reserve	2
r22:	reserve	2
r23:	reserve	2
r24:	reserve	2
r25:	reserve	2
r26:	reserve	2
r27:	reserve	2
r28:	reserve	2
r29:	reserve	2
r30:	reserve	2
r31:	reserve	2
btmp0:	reserve	4
btmp1:	reserve	4
btmp2:	reserve	4
btmp3:	reserve	4
