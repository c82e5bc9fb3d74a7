/*
 * Reads macros set at compile time, with fallbacks so that the code builds without them, and
 * cleans them through labelFor and buildNumber, which take plain arguments and so work on any
 * input.
 */
#include "Model/Settings/RunningBuild.h"

#ifndef ORVO_VERSION
#define ORVO_VERSION ""
#endif
#ifndef ORVO_BUILD
#define ORVO_BUILD ""
#endif
#ifndef ORVO_BUILD_LABEL
#define ORVO_BUILD_LABEL ""
#endif
#ifndef ORVO_BUILD_IS_BETA
#define ORVO_BUILD_IS_BETA 0
#endif

QString RunningBuild::version()
{
    return QStringLiteral(ORVO_VERSION);
}

int RunningBuild::build()
{
    return buildNumber(QStringLiteral(ORVO_BUILD));
}

QString RunningBuild::label()
{
    return labelFor(QStringLiteral(ORVO_BUILD_LABEL), isBeta());
}

bool RunningBuild::isBeta()
{
    return ORVO_BUILD_IS_BETA != 0;
}

QString RunningBuild::labelFor(const QString &named, bool beta)
{
    // A label of blanks counts as none, so a beta then shows "Beta".
    const QString label = named.trimmed();
    if (!label.isEmpty() || !beta)
        return label;
    return QStringLiteral("Beta");
}

int RunningBuild::buildNumber(const QString &text)
{
    // toInt also fails on overflow, so "12a", "-3" and a number too large for int all give 0.
    bool ok = false;
    const int number = text.toInt(&ok);
    return ok && number >= 0 ? number : 0;
}

#include "moc_RunningBuild.cpp"
