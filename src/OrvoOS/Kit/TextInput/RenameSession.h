#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// One in-place rename: reports its outcome exactly once, as a commit with the typed text or as a
// cancel, however many ways the editing ends afterwards (Return, then the field's removal).
class RenameSession : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool finished READ finished NOTIFY finishedChanged)

public:
    explicit RenameSession(QObject *parent = nullptr);

    bool finished() const { return m_finished; }

    // Return or Enter, and any other end of editing (Tab, a click elsewhere, leaving the window).
    Q_INVOKABLE void commit(const QString &text);
    // Escape.
    Q_INVOKABLE void cancel();

    // The UTF-16 length of the name without its extension: "notes.txt" gives 5, "archive.tar.gz"
    // gives 11; a hidden name (".profile"), a name without a dot or with a trailing dot is whole.
    Q_INVOKABLE static int baseNameLength(const QString &name);

Q_SIGNALS:
    void committed(const QString &text);
    void cancelled();
    void finishedChanged();

private:
    bool finish();

    bool m_finished = false;
};
