/* Bitwise CRC-32 (reflected, polynomial 0xEDB88320): the check string "123456789" and
   a 1024-byte generated buffer, eight shift-and-xor steps per byte. */
#define SIZE 1024
#define EXPECTED 0xCD59379AUL

static unsigned char buffer[SIZE];
static volatile unsigned char step = 7;

static unsigned long crc32(const unsigned char *p, unsigned int n)
{
    unsigned long crc;
    int bit;

    crc = 0xFFFFFFFFUL;
    while (n-- > 0) {
        crc ^= *p++;
        for (bit = 0; bit < 8; bit++) {
            if (crc & 1)
                crc = (crc >> 1) ^ 0xEDB88320UL;
            else
                crc >>= 1;
        }
    }
    return ~crc;
}

int main(void)
{
    static const unsigned char check[9] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    unsigned int i;
    unsigned char b;

    if (crc32(check, 9) != 0xCBF43926UL)
        return 1;
    b = 3;
    for (i = 0; i < SIZE; i++) {
        buffer[i] = b;
        b = (unsigned char)(b * step + 1);
    }
    if (crc32(buffer, SIZE) != EXPECTED)
        return 2;
    return 0;
}
