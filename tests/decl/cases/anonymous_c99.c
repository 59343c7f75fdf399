/* Anonymous structures and unions are accepted in C99 mode as well. */
struct plain { struct { int x; }; int y; };
int read_plain(struct plain *p) { return p->x + p->y; }
