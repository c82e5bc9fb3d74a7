#include "FakeWebdeck.h"

namespace {
FakeWebdeck *g_deck = nullptr;
}

extern "C" __attribute__((visibility("default"))) ORVOChromiumRuntime *ORVOCreateChromium(const char *frameworksDir)
{
    if (!g_deck) {
        g_deck = new FakeWebdeck;
        g_deck->frameworks = QString::fromLocal8Bit(frameworksDir);
    }
    return g_deck;
}

// The state a test inspects and drives; null until the program loaded the library.
extern "C" __attribute__((visibility("default"))) FakeWebdeck *fakeWebdeck()
{
    return g_deck;
}
