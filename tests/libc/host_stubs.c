/* The host's stand-ins for the assembly parts of the target's C library, compiled
   with the host's headers: standard output and error go to buffers that the test
   reads back, standard input comes from a string, the heap is a static arena and
   exit returns to the test through setjmp. */
#include <setjmp.h>
#include <stdio.h>
#include <string.h>

#define CAPTURE_SIZE 4096

static char captured_out[CAPTURE_SIZE];
static size_t captured_out_length;
static char captured_err[CAPTURE_SIZE];
static size_t captured_err_length;
static const char *input_text = "";

static void capture(char *buffer, size_t *length, int c)
{
    if (*length < CAPTURE_SIZE - 1)
        buffer[(*length)++] = (char)c;
    buffer[*length] = 0;
}

int kl_putchar(int c)
{
    capture(captured_out, &captured_out_length, (unsigned char)c);
    return (unsigned char)c;
}

int kl___put_error_char(int c)
{
    capture(captured_err, &captured_err_length, (unsigned char)c);
    return (unsigned char)c;
}

int kl_puts(const char *s)
{
    while (*s)
        kl_putchar(*s++);
    kl_putchar('\n');
    return 0;
}

/* The FILE objects (with stdio.h's layout) and getchar, as stdio.asm has them. */
struct host_file {
    unsigned char stream;
    unsigned char state;
    int pushed;
};

struct host_file kl___stdin = {0, 0, -1};
struct host_file kl___stdout = {1, 0, -1};
struct host_file kl___stderr = {2, 0, -1};

int kl_getchar(void)
{
    int c = kl___stdin.pushed;
    if (c >= 0) {
        kl___stdin.pushed = -1;
        return c;
    }
    if (*input_text)
        return (unsigned char)*input_text++;
    kl___stdin.state |= 1;
    return -1;
}

/* Three banks and a bit, starting at a bank boundary (so that the test knows where
   blocks meet them). */
#define ARENA_SIZE (3 * 65536 + 4096)
static unsigned long long arena[ARENA_SIZE / 8] __attribute__((aligned(65536)));

unsigned long kl___heap_base(void)
{
    return (unsigned long)arena;
}

unsigned long kl___heap_limit(void)
{
    return (unsigned long)arena + ARENA_SIZE;
}

void (*kl___exit_hook)(void);
static jmp_buf exit_return;
static int exit_status;

void kl__Exit(int status)
{
    exit_status = status & 255;
    longjmp(exit_return, 1);
}

void kl_exit(int status)
{
    if (kl___exit_hook)
        kl___exit_hook();
    kl__Exit(status);
}

/* The test's side. */
const char *host_output(void)
{
    captured_out_length = 0;
    return captured_out;
}

const char *host_error_output(void)
{
    captured_err_length = 0;
    return captured_err;
}

void host_clear_output(void)
{
    captured_out_length = captured_err_length = 0;
    captured_out[0] = captured_err[0] = 0;
}

void host_set_input(const char *text)
{
    input_text = text;
}

unsigned long host_arena_start(void)
{
    return (unsigned long)arena;
}

/* Runs `body` until it calls exit; returns the status (-1 when it returned). */
int host_run_until_exit(void (*body)(void))
{
    if (setjmp(exit_return))
        return exit_status;
    body();
    return -1;
}

void host_report(const char *text)
{
    fputs(text, stderr);
}
