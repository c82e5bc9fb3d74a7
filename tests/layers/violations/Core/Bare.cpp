// A bare name, found only through an include path.
#include "Store.h"
