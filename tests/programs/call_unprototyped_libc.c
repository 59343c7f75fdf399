/* Functions of the C library called without their headers: each call has no
   prototype in scope, and its arguments travel as those of a prototyped call
   with the promoted argument types, which is where the library's prototyped
   definitions read them.  printf's arguments after the format are ints,
   longs and pointers, which travel on the stack in those positions as the
   variable arguments of its definition do.  The program ends through exit
   with its status in its argument. */
#include <stddef.h>

char *strcpy();
char *strcat();
size_t strlen();
long labs();
void *memset();

int main() {
  char buf[16];
  strcpy(buf, "ab");
  if (strcat(buf, "cd") != buf) puts("strcat result");
  if (strlen(buf) != 4) puts("strlen");
  if (memcmp(buf, "abcd", (size_t)5) != 0) puts("memcmp");
  memset(buf + 1, 'z', (size_t)2);
  puts(buf);
  if (atoi("-123") != -123) puts("atoi");
  if (labs(-70000L) != 70000L) puts("labs");
  putchar('!');
  putchar('\n');
  printf("%d %s %ld %c %u\n", 42, "str", -70000L, 'x', 65535u);
  exit(42);
}
