#include "e3.h"
