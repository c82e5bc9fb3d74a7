#pragma once
// Upward: the ground includes a model.
#include "Model/Store/Store.h"
