// Printed names of the operation codes (also expression-tree node kinds).
#include "supp/ic.h"

// Turns a code into text by plain indexing, so position alone carries the meaning: each string has
// to stand at the value its code has in supp/ic.h, and a code inserted there needs its string
// inserted here at the same place. Surplus strings fail to compile, but too few leave null
// pointers at the end. The table checks no index; callers must stay within 0 to LAST_NODE_CODE.
const char *const ic_names[LAST_NODE_CODE + 1] = {
  "strange", "sequence", "move", "set+", "set-", "set*", "set/", "set%", "set&",
  "set^", "set|", "set<<", "set>>", "?:", "lor", "land", "or", "eor", "and",
  "eq", "neq", "lt", "le", "gt", "ge", "lsl", "lsr", "add", "sub", "mul", "div",
  "mod", "negate", "not", "preinc", "postinc", "predec", "postdec", "neg", "dref-pointer",
  "address-of", "cast", "call", "index", "dref-struct-pointer", "dref-struct",
  "identifier", "constant", "string", "member", "convert", "convert-short",
  "convert-int", "convert-long", "convert-float", "convert-double", "convert-void",
  "convert-pointer", "convert-uchar", "convert-ushort", "convert-uint", "convert-ulong",
  "address-of-array", "first-element-of-array", "pmult", "allocreg", "freereg",
  "pconstant", "test", "label", "beq", "bne", "blt", "bge", "ble", "bgt", "bra",
  "compare", "push", "pop", "address-of-struct", "add-int-to-pointer", "sub-int-from-pointer",
  "sub-pointer-from-pointer", "push-reg", "pop-reg", "pop-args", "save-regs",
  "restore-regs", "identifier-label", "dc", "align", "colon", "get-return",
  "set-return", "move-from-reg", "move-to-reg", "nop", "bitfield",
};
