/*
 * Loads licence texts from disk and describes the components they belong to. Both text() and
 * warrantyDisclaimer() work out a path and hand it to textAt(), which does the reading and
 * checking and answers each failure with one localized sentence. A component's "file" value is
 * what text() takes as its file.
 */
#include "Apps/Settings/General/LegalNotices.h"

#include "Core/Assets/Assets.h"
#include "Core/Localization/Localization.h"

#include <QFile>
#include <QStringDecoder>
#include <QVariantMap>

QString LegalNotices::text(const QString &file, const QString &engineFrameworks)
{
    // This one name is looked up outside the bundle. With no engine running the path stays empty,
    // which textAt() reports as missing; joining anyway would give a path starting at the file
    // system's root.
    if (file == engineNotices())
        return textAt(engineFrameworks.isEmpty() ? QString() : engineFrameworks + u'/' + engineNotices());
    return textAt(Assets::url(QStringLiteral("Legal"), file).toLocalFile());
}

QString LegalNotices::textAt(const QString &path)
{
    const QString missing = L(QStringLiteral("Licence text not found."));
    if (path.isEmpty())
        return missing;
    QFile notice(path);
    if (!notice.open(QIODevice::ReadOnly) || notice.size() > kMaxBytes)
        return missing;
    // The size check above spares reading a huge file, but a file can grow or report no true size.
    // Asking for one byte beyond the limit shows whether the text is too long.
    const QByteArray bytes = notice.read(kMaxBytes + 1);
    if (bytes.size() > kMaxBytes)
        return missing;
    // Stateless makes a character cut off at the end an error instead of being held back for a
    // next chunk.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode() converts only when its result becomes a QString, so this must happen before
    // hasError() is asked.
    const QString text = utf8.decode(bytes);
    return utf8.hasError() ? missing : text;
}

QString LegalNotices::warrantyDisclaimer()
{
    // If the licence cannot be read, the sentence from textAt() has no such heading and
    // section15() gives the empty text.
    return section15(textAt(Assets::url(QStringLiteral("Legal"), QStringLiteral("AGPL-3.0.txt")).toLocalFile()));
}

QString LegalNotices::section15(const QString &licence)
{
    const qsizetype start = licence.indexOf(QStringLiteral("15. Disclaimer of Warranty."));
    if (start < 0)
        return {};
    // Searching from the start found above keeps an earlier mention of the next heading from
    // ending the section too soon. Without that heading, -1 makes mid() take the rest.
    const qsizetype end = licence.indexOf(QStringLiteral("16. Limitation of Liability."), start);
    return licence.mid(start, end < 0 ? -1 : end - start).trimmed();
}

QVariantList LegalNotices::components()
{
    const auto component = [](const char *name, const char *use, const char *copyright, const char *license,
                              const char *url, const QString &file) {
        return QVariantMap{{QStringLiteral("name"), QString::fromUtf8(name)},
                           {QStringLiteral("use"), QString::fromUtf8(use)},
                           {QStringLiteral("copyright"), QString::fromUtf8(copyright)},
                           {QStringLiteral("license"), QString::fromUtf8(license)},
                           {QStringLiteral("url"), QString::fromUtf8(url)},
                           {QStringLiteral("file"), file}};
    };
    return {
        component("Apple Music-like Lyrics (AMLL)",
                  "Mesh-gradient background renderer in Music, ported to Qt Quick shaders.",
                  "Copyright © 2023 Steve-xmh and the AMLL contributors", "GNU Affero General Public License v3.0",
                  "https://github.com/Steve-xmh/applemusic-like-lyrics", QStringLiteral("AGPL-3.0.txt")),
        component("Qt WebEngine (Chromium)", "Explorer",
                  "Copyright © The Qt Company Ltd. and The Chromium Authors",
                  "LGPL-3.0, BSD-3-Clause and others, as its notices state", "https://wiki.qt.io/QtWebEngine",
                  engineNotices()),
    };
}

QString LegalNotices::linkText(const QString &url)
{
    return QString(url).remove(QStringLiteral("https://"));
}

#include "moc_LegalNotices.cpp"
