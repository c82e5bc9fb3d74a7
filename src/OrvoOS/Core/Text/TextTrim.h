#pragma once

#include <QString>

// Spaces and tabs off both ends of typed text; a line break is part of what was typed.
inline QString trimmedSpacesAndTabs(QString text)
{
    const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (!text.isEmpty() && blank(text.front()))
        text.remove(0, 1);
    while (!text.isEmpty() && blank(text.back()))
        text.chop(1);
    return text;
}
