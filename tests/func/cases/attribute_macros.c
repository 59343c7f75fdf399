/* The predefined attribute macros build their texts from adjacent string
   literals; __asm defines one inline-assembly function per use. */
int counter, other;
__regsused("a/x") __varsused("counter") __varsmodified("other") __noreturn void quit(void);
#pragma pfi quit
void f(void) {
  __asm("\tnop");
  counter = 1;
  __asm("\tsei\n\tcli");
}
