#pragma once

#include "Model/TextEdit/TextReading.h"
#include "Model/TextEdit/TextSnapshot.h"

#include <QList>
#include <QString>
#include <QStringList>

class HostFileSystem;
class RichTextCodec;

// Text kept through an ending nobody could be asked about (the host ending the program): each text
// a file of its own in a folder of the system's, read back at the next start as untitled
// documents. Every member waits on the disk.
namespace UntitledRecovery {

struct Keeping
{
    // The file that kept this text before, replaced; empty for a new one.
    QString path;
    TextSnapshotData text;
};

struct Recovered
{
    QString path;
    TextReading::Opened opened;
};

struct Found
{
    QList<Recovered> texts;
    // Kept files that could not be read.
    QStringList unreadable;
};

// Writes each text to the folder, made when missing: over its earlier file, or under a new name,
// so that an earlier ending's texts are never replaced and reading them back keeps their order;
// the errors of the texts that could not be written.
QStringList keep(HostFileSystem &disk, const RichTextCodec &codec, const QString &folder,
                 const QList<Keeping> &texts);

// The texts the folder holds, in the order they were kept, however large: they were all held
// before. The texts belong to the calling thread.
Found read(const HostFileSystem &disk, const RichTextCodec &codec, const QString &folder);

} // namespace UntitledRecovery
