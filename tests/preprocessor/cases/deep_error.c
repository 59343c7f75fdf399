#include "chain2/e0.h"
