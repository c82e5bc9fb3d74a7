#pragma once
// Views and Apps never include each other.
#include "Apps/Tool/Tool.h"
