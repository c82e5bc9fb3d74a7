#pragma once
// Closes a circle with Model/Store.
#include "Model/Store/Store.h"
