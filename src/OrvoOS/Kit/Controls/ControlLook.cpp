#include "Kit/Controls/ControlLook.h"


#include "moc_ControlLook.cpp"
