#include "Kit/Controls/ControlLook.h"

