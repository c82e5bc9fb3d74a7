// A path that climbs out of its folder.
#include "../Views/Panel/Panel.h"
