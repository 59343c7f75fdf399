/* The tiny model keeps static data in bank 0 above the stack and the I/O
   area: a static object larger than that area cannot be placed. */
char fits[48384];
char global[48385];
static char file_static[0xffff];
extern char declared_only[60000];
struct pair { char a[30000]; char b[20000]; } both;
char sized_by_initializer[] = {[48384] = 1};
int f(void) {
  static char local_static[50000];
  static char local_fits[40000];
  extern char local_declared[50000];
  char (*row)[50000] = 0;
  return local_static[0] + local_fits[0] + local_declared[0] + (row == 0) + declared_only[0];
}
