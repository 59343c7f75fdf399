#include "sub/a.h"
#include <sys/types.h>
#include <sys/types.h>
#include "sub/a.h"
#define HDR <sys/types.h>
#include HDR
#define QHDR "sub/b.h"
#include QHDR
#include QHDR
#include "missing.h"
#include <missing.h>
#include
#include "unclosed
#include 42
#include "sub/b.h" trailing
end
