#pragma once
// What the shell and the apps share stands beneath both.
#include "Views/Panel/Panel.h"
