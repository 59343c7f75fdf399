/* An included file renamed by #line still finds its own neighbours. */
#line 1 "/nonexistent/inner.h"
#include "sibling.h"
#define INNER_VALUE (SIBLING_VALUE + 1)
