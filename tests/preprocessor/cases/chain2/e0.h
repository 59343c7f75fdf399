#include "e1.h"
