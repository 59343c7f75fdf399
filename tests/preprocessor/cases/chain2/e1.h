#include "e2.h"
