/* Included after a csmith program: the real main runs it and prints its checksum
   (crc32_context of csmith.h) as 8 hex digits. On the AVR the output goes to UART0,
   which simavr shows on standard error, and the program ends by sleeping with
   interrupts off, which ends simavr. */
#undef main

#ifdef __AVR__
#include <avr/io.h>
#include <avr/interrupt.h>
#include <avr/sleep.h>

static int cs_uart_put(char c, FILE *f) {
    (void)f;
    loop_until_bit_is_set(UCSR0A, UDRE0);
    UDR0 = c;
    return 0;
}

static FILE cs_uart = FDEV_SETUP_STREAM(cs_uart_put, NULL, _FDEV_SETUP_WRITE);
#endif

int main(void) {
    static char cs_name[] = "cs";
    static char *cs_argv[] = {cs_name, 0};
#ifdef __AVR__
    stdout = &cs_uart;
#endif
    cs_program_main(1, cs_argv);
    printf("checksum = %08lX\n", (unsigned long)(crc32_context ^ 0xFFFFFFFFUL));
#ifdef __AVR__
    cli();
    sleep_cpu();
#endif
    return 0;
}
