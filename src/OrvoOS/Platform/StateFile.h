#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// The program's state files, read whole and written whole and atomically. A file that was there
// but could not be read is moved aside beside it (".damaged-<time>") before a new one replaces it,
// since the user may still want what it held. Both calls block on the disk: run them off the main
// thread, except at quit.
namespace StateFile {

struct Contents
{
    // Empty when the file is missing or empty.
    QByteArray bytes;
    // The file is there (perhaps a dangling link) but could not be read.
    bool unreadable = false;
};

Contents read(const QString &path);

// Where a damaged file goes: "<path>.damaged-yyyyMMdd-HHmmss".
QString damagedName(const QString &path, const QDateTime &now);

struct Written
{
    bool saved = false;
    // The damaged file was moved out of the way (also when the write then failed).
    bool setAside = false;
    QString error;
};

// Makes the file's folder and replaces the file. With setAsideAs, the file found at path first
// moves there ("-2", "-3"... added when that name is taken); when it cannot move, nothing is
// written.
Written write(const QString &path, const QByteArray &bytes, const QString &setAsideAs = QString());

} // namespace StateFile
