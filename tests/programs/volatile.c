/* volatile objects: a simulated device with volatile status and data registers that a
   "hardware" routine updates between polls, busy-wait loops on volatile counters, every
   store of a volatile sequence kept (seen through a log the device writes), volatile
   structure members, arrays and pointers, and const volatile data. volatile_o2 builds
   it with the optimizer on, which must neither merge nor drop these accesses. */
#include <stdint.h>

#include "print_helpers.h"

struct device {
    volatile uint16_t status;
    volatile uint8_t rx, tx;
    uint16_t writes;
    uint8_t log[32];
};

static struct device uart;
static volatile uint16_t ticks;
static volatile int32_t wide_counter;
static const volatile uint16_t version = 0x0102;
static volatile uint8_t ring[8];
static uint8_t incoming[] = "volatile!";
static unsigned incoming_at;

/* what the hardware does between two polls: deliver a byte, or record a written one */
static void hardware_step(struct device *d)
{
    if (!(d->status & 1) && incoming[incoming_at] != 0) {
        d->rx = incoming[incoming_at++];
        d->status |= 1;
    }
    if (d->status & 2) {
        d->log[d->writes++ & 31] = d->tx;
        d->status &= (uint16_t)~2u;
    }
    ticks++;
}

static int receive(struct device *d)
{
    uint16_t spins = 0;
    while (!(d->status & 1)) {
        hardware_step(d);
        if (++spins > 5)
            return -1;
    }
    d->status &= (uint16_t)~1u;
    return d->rx;
}

static void transmit(struct device *d, uint8_t byte)
{
    d->tx = byte;
    d->status |= 2;
    while (d->status & 2)
        hardware_step(d);
}

static void delay(uint16_t n)
{
    volatile uint16_t countdown = n;
    while (countdown != 0)
        countdown--;
}

int main(void)
{
    volatile uint8_t *port = &ring[0];
    volatile int16_t same = 5;
    int c, i, received = 0;
    int32_t total = 0;

    while ((c = receive(&uart)) >= 0) {
        received++;
        if (c >= 'a' && c <= 'z')
            c -= 32;
        transmit(&uart, (uint8_t)c);
    }
    print_labelled("received", received);
    print_labelled("writes", uart.writes);
    for (i = 0; i < uart.writes; i++)
        putchar(uart.log[i]);
    putchar('\n');
    print_labelled("ticks", ticks);

    for (i = 0; i < 8; i++)
        port[i] = (uint8_t)(i * 3);
    for (i = 0; i < 8; i++)
        total += ring[i];
    print_labelled("ring", total);

    /* the same location stored three times: each store happens, the last one stays */
    *port = 1;
    *port = 2;
    *port = 3;
    print_labelled("last store", ring[0]);

    delay(1000);
    for (i = 0; i < 300; i++)
        wide_counter += 70000L;
    print_labelled("wide counter", wide_counter);
    print_labelled("sum of reads", same + same + same);
    print_hex(version, 4);
    putchar('\n');
    return 0;
}
