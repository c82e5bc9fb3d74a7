#include "Kit/TextInput/RenameSession.h"

RenameSession::RenameSession(QObject *parent)
    : QObject(parent)
{
}

bool RenameSession::finish()
{
    if (m_finished)
        return false;
    m_finished = true;
    Q_EMIT finishedChanged();
    return true;
}

void RenameSession::commit(const QString &text)
{
    if (finish())
        Q_EMIT committed(text);
}

void RenameSession::cancel()
{
    if (finish())
        Q_EMIT cancelled();
}

int RenameSession::baseNameLength(const QString &name)
{
    // The extension belongs to the last path component; a leading dot marks a hidden name, not one.
    const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot <= slash + 1 || dot == name.size() - 1)
        return int(name.size());
    return int(dot);
}

#include "moc_RenameSession.cpp"
