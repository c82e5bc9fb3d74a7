#pragma once

#include <QString>
#include <QStringList>

// The song's writers joined as the interface language lists names ("A and B").
namespace WritersLine {

QString join(const QStringList &writers, const QString &languageCode);

} // namespace WritersLine
