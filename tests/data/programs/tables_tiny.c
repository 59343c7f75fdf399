/* Static data of the tiny model with IEEE doubles; read by tables_tiny_main.asm. */
int tail[10] = {[9] = 99};
int *pt = &tail[9];
struct node { int value; struct node *next; };
struct node n2 = {2, 0};
struct node n1 = {1, &n2};
const int k[] = {7, -7};
const int *pk = &k[1];
double d = 1.0;
char buf[5];
