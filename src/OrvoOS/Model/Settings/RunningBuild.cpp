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
    return QStringLiteral(ORVO_BUILD_LABEL).trimmed();
}

int RunningBuild::buildNumber(const QString &text)
{
    bool ok = false;
    const int number = text.toInt(&ok);
    return ok && number >= 0 ? number : 0;
}

#include "moc_RunningBuild.cpp"
