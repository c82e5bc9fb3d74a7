#include "Core/Assets/ResourceBundle.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace ResourceBundle {

QString path()
{
    static const QString found = [] {
        const QString name = QStringLiteral("OrvoOS_OrvoOS.bundle");
        const QString appDir = QCoreApplication::applicationDirPath();
        // An installed layout keeps resources in share/OrvoOS; the build tree keeps them beside the binary.
        for (const QString &candidate :
             {QString(appDir + u"/../share/OrvoOS/" + name), QString(appDir + u'/' + name)}) {
            if (QFileInfo(candidate).isDir())
                return QDir::cleanPath(candidate);
        }
        qFatal("unable to find bundle named OrvoOS_OrvoOS");
        return QString();
    }();
    return found;
}

QString file(const QString &relativePath)
{
    return path() + u'/' + relativePath;
}

} // namespace ResourceBundle
