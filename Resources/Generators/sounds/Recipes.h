#pragma once

#include "Synth.h"

#include <string>

// The signal of one interface sound by its file name in the bundle's Audio folder; an empty signal
// for a name with no recipe.
synth::Signal makeSound(const std::string &fileName);
