// Any text: the calculator answers a finite value or none, never traps, and a value it gives is
// one it can format.
#include "Model/Search/Calculator.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    if (const std::optional<double> value = Calculator::evaluate(text)) {
        if (!std::isfinite(*value) || Calculator::format(*value).isEmpty())
            std::abort();
    }
    return 0;
}
