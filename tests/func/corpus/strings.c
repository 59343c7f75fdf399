/* String and memory routines of the kind a small C library has. */
typedef unsigned int size_t;

size_t my_strlen(const char *s) {
  const char *p = s;
  while (*p) p++;
  return (size_t)(p - s);
}

char *my_strcpy(char *d, const char *s) {
  char *r = d;
  while ((*d++ = *s++) != 0)
    ;
  return r;
}

int my_strcmp(const char *a, const char *b) {
  for (; *a && *a == *b; a++, b++)
    ;
  /* Comparing as unsigned char puts bytes above 127 after ASCII, whether or not plain char is
     signed. */
  return (unsigned char)*a - (unsigned char)*b;
}

int my_strncmp(const char *a, const char *b, size_t n) {
  while (n--) {
    if (*a != *b) return (unsigned char)*a - (unsigned char)*b;
    /* Both strings end here, so nothing past the terminator is read. */
    if (!*a) return 0;
    a++;
    b++;
  }
  return 0;
}

void *my_memset(void *d, int c, size_t n) {
  unsigned char *p = d;
  while (n-- > 0) *p++ = (unsigned char)c;
  return d;
}

void *my_memmove(void *d, const void *s, size_t n) {
  unsigned char *dp = d;
  const unsigned char *sp = s;
  /* The copy direction protects overlapping blocks: forward when the destination is lower,
     backward from the end when it is higher. Equal pointers need no copy. */
  if (dp < sp) {
    while (n--) *dp++ = *sp++;
  } else if (dp > sp) {
    dp += n;
    sp += n;
    while (n--) *--dp = *--sp;
  }
  return d;
}

char *my_strchr(const char *s, int c) {
  /* The test comes before the end check, so searching for 0 finds the terminator. */
  do {
    if (*s == (char)c) return (char *)s;
  } while (*s++);
  return 0;
}

char *my_strrev(char *s) {
  size_t n = my_strlen(s);
  /* The check for n keeps j from wrapping around on an empty string. */
  for (size_t i = 0, j = n ? n - 1 : 0; i < j; i++, j--) {
    char t = s[i];
    s[i] = s[j];
    s[j] = t;
  }
  return s;
}

int is_space(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
int is_digit(int c) { return c >= '0' && c <= '9'; }
int to_upper(int c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }

long my_atol(const char *s) {
  long v = 0;
  int neg = 0;
  while (is_space(*s)) s++;
  /* Takes at most one sign; text without digits gives 0. */
  if (*s == '-' || *s == '+') neg = *s++ == '-';
  while (is_digit(*s)) v = v * 10 + (*s++ - '0');
  return neg ? -v : v;
}

/* Digits come out lowest first and are reversed at the end: 26 in base 16 is written as "a1", then
   becomes "1a". The do loop makes 0 print as "0". buf must have room for the digits and the
   terminator. */
char *utoa(unsigned long v, char *buf, int base) {
  static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  char *p = buf;
  if (base < 2 || base > 36) {
    *p = 0;
    return buf;
  }
  do {
    *p++ = digits[v % (unsigned)base];
    v /= (unsigned)base;
  } while (v);
  *p = 0;
  return my_strrev(buf);
}

/* Counts the changes from space to non-space, so runs of spaces and spaces at either end add
   nothing. */
size_t count_words(const char *s) {
  size_t n = 0;
  int in_word = 0;
  for (; *s; s++) {
    if (is_space(*s)) in_word = 0;
    else if (!in_word) {
      in_word = 1;
      ++n;
    }
  }
  return n;
}
