// A library in an installation's place that lacks the engine's export.
extern "C" __attribute__((visibility("default"))) int notTheEngine()
{
    return 1;
}
