#pragma once

#include "Model/TextEdit/TextReading.h"
#include "Model/TextEdit/TextSnapshot.h"

#include <QList>
#include <QString>
#include <QStringList>

class HostFileSystem;
class RichTextCodec;

// Untitled text kept through an ending nobody could be asked about (the host ending the program):
// each text a file of its own in a folder of the system's, read back at the next start as untitled
// documents. Every member waits on the disk.
namespace UntitledRecovery {

struct Recovered
{
    QString path;
    TextReading::Opened opened;
};

// Writes each text to the folder, made when missing, under a new name, so that an earlier ending's
// texts are never replaced and reading them back keeps their order; the errors of the texts that
// could not be written.
QStringList keep(HostFileSystem &disk, const RichTextCodec &codec, const QString &folder,
                 const QList<TextSnapshotData> &texts);

// The texts the folder holds, in the order they were kept; those that can't be read are left out.
// The texts belong to the calling thread.
QList<Recovered> read(const HostFileSystem &disk, const RichTextCodec &codec, const QString &folder);

} // namespace UntitledRecovery
