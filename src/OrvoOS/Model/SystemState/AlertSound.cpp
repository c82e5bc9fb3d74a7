#include "Model/SystemState/AlertSound.h"

namespace AlertSound {

// The sound-effect player is not part of the program yet, so alerts are silent until it joins here.
void play(const QString &, double, double)
{
}

}
