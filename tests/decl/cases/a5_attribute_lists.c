/* Attribute lists on declarations: several on one function, then __vattr texts mixing declared
   names, undeclared ones and an empty entry. */
int g, h;
__noreturn __alwaysreturn __nosidefx __noinline __stack(40) __stack2(2) void lib(void);
__vattr("varused(g, h/nosuch)") __vattr("varchanged(h)") int reads(void);
__vattr("regused(a/x, r31 / bogus)") void regs(void);
__vattr("varused(nosuch)") void (*not_a_function)(void);
__vattr("varchanged(, g)") int empty(void);
int after;
