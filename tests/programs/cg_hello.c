/* The smallest C program: a library call and an exit status. */
int puts(const char *);

int main(void)
{
    puts("hello");
    return 3;
}
