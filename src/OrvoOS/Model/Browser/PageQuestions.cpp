/*
 * Turns what a page asks for into forms the system can use: a question into a ConfirmRequest, and
 * a list of accepted file types into MIME type names. dialog first fills in defaults that suit a
 * confirm question, then its switch changes what the other kinds need. Neither function keeps
 * state between calls.
 */
#include "Model/Browser/PageQuestions.h"

#include "Core/Localization/Localization.h"

#include <QMimeDatabase>

namespace PageQuestions {

ConfirmRequest dialog(const PageQuestion &question, const QString &site)
{
    ConfirmRequest request;
    request.id = QUuid::createUuid();
    request.icon = QStringLiteral("page");
    request.confirm = L(QStringLiteral("OK"));
    request.message = question.message;
    request.title = site.isEmpty() ? L(QStringLiteral("This page says")) : LF(QStringLiteral("%@ says"), {site});
    // A question of the page's own is no warning: its buttons keep the accent colour.
    request.secondTitle = QStringLiteral("Cancel");
    switch (question.kind) {
    case PageQuestion::Kind::alert:
        request.cancellable = false;
        request.secondTitle.reset();
        break;
    case PageQuestion::Kind::confirm:
        break;
    case PageQuestion::Kind::prompt:
        request.field = question.text;
        break;
    case PageQuestion::Kind::leave:
        // Leaving may lose what was entered: the plain red question.
        request.title = L(QStringLiteral("Leave this page?"));
        request.message = L(QStringLiteral("Changes you made may not be saved."));
        request.confirm = L(QStringLiteral("Leave"));
        request.secondTitle.reset();
        break;
    case PageQuestion::Kind::download:
        // For this kind question.message goes into the title, so the message set above is
        // replaced.
        request.title = LF(QStringLiteral("Download “%@”?"), {question.message});
        request.message = site.isEmpty() ? L(QStringLiteral("This page started the download on its own."))
                                         : LF(QStringLiteral("%@ started the download on its own."), {site});
        request.confirm = L(QStringLiteral("Download"));
        break;
    }
    return request;
}

QStringList fileTypes(const QStringList &accepted)
{
    QStringList types;
    const QMimeDatabase mimes;
    for (const QString &entry : accepted) {
        const QString type = entry.trimmed().toLower();
        if (type.startsWith(QLatin1Char('.'))) {
            // Looked up through a made-up file name, by extension alone: ".png" is asked as
            // "file.png" and gives "image/png". An unknown extension yields the database's default
            // type and is dropped.
            const QMimeType named = mimes.mimeTypeForFile(QStringLiteral("file") + type, QMimeDatabase::MatchExtension);
            if (!named.isDefault())
                types.append(named.name());
        } else if (type.contains(QLatin1Char('/'))) {
            // Kept without a lookup, so wildcard types pass through. An entry that neither starts
            // with a dot nor contains a slash is ignored.
            types.append(type);
        }
    }
    types.removeDuplicates();
    return types;
}

} // namespace PageQuestions
