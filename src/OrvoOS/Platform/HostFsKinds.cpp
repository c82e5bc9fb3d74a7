// What kind of entry a path names, from one stat: apart from the rest of HostFs so that the tag
// readers' fuzz targets link without it.
#include "Platform/HostFs.h"

#include <sys/stat.h>

namespace HostFs {

bool isFolder(const QString &path, bool followLink)
{
    struct stat st;
    const QByteArray raw = encodePath(path);
    const int read = followLink ? ::stat(raw.constData(), &st) : ::lstat(raw.constData(), &st);
    return read == 0 && S_ISDIR(st.st_mode);
}

bool isRegularFile(const QString &path)
{
    struct stat st;
    return ::stat(encodePath(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace HostFs
