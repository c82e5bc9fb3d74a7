#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

// The host's file system as the files model sees it. Entries are read with lstat semantics: a
// symbolic link is an alias, never the folder or file it points to. Listing keeps every entry
// the directory returns (sockets, fifos, devices, dangling links), hidden (dot) names only when
// asked for, and an entry whose values cannot be read is still listed, bare. Folder sizes are
// absent; the kind is the MIME database's localised description. The host presents no folder as a
// single file, so nothing here is a package. Every function is safe to call from any thread.
namespace HostFs {

struct Entry
{
    QString path;
    QString name; // as shown (shownName)
    bool isDirectory = false;
    bool isSymlink = false;
    std::optional<qint64> size;
    std::optional<QDateTime> modified; // UTC
    QString kind;
    QStringList tags; // read only by a listing that asks for them
};

struct Listing
{
    QList<Entry> entries; // in the order the directory returned them
    std::optional<QString> error; // the host's localised error text when the folder can't be read
};

// One entry; absent when it cannot be read (as a rule: it does not exist).
std::optional<Entry> entry(const QString &path);
// The direct contents of a folder, unsorted. Typing the entries is most of a listing's cost:
// without kinds every kind is left empty, for callers that type entries later, when shown. Hidden
// entries are left out unless asked for; with tags each entry's tag names are read with it, as
// FileTagNames::read.
Listing list(const QString &folder, bool withKinds = true, bool withHidden = false, bool withTags = false);

// The name the host shows for a location: the root volume's label (else "Computer") for "/",
// the last path component for anything else.
QString displayName(const QString &path);

// True for a symbolic link, whether or not its target exists.
bool isAlias(const QString &path);
// The existing original of a symbolic link, followed to the end; absent for a dangling link,
// a loop or anything that is not a link.
std::optional<QString> resolveAlias(const QString &path);

// Paths are text, names on the disk are bytes (HostFsPaths.cpp). A path from encodePath names
// exactly the entry whose name decodePath read, including names that are not valid UTF-8: their
// stray bytes read as characters of the private range U+F780..U+F7FF. Every path handed to the
// disk goes through encodePath, never through Qt's file classes, which would read such names
// lossily. shownName is what a person sees: each such byte as U+FFFD.
QByteArray encodePath(const QString &path);
QString decodePath(const QByteArray &raw);
QString decodePath(const char *raw, qsizetype size);
QString shownName(const QString &name);
// The name an edit of shownName(name) gives: what the edit left as it was keeps name's own
// characters, so the bytes that are not UTF-8 around the part a person changed stay as they were.
QString editedName(const QString &name, const QString &edited);

// The path with every link on the way resolved; none, and the host's error text in error when
// given, when it leads nowhere.
std::optional<QString> realPath(const QString &path, QString *error = nullptr);
// True for a folder; a link at the path is followed only when asked.
bool isFolder(const QString &path, bool followLink);
// True for a regular file, a link at the path followed to its end. Files from outside are opened
// only when this holds: opening a pipe waits for a writer, and a device can read without end.
bool isRegularFile(const QString &path);
// True when both paths name one entry (links at their ends not followed), however each reaches it.
bool sameEntry(const QString &a, const QString &b);

// "/a/b/../c/" -> "/a/c": no ".", "..", double or trailing separators; "/" stays "/".
QString standardized(const QString &path);
// The enclosing folder of a path; "/" for "/" itself.
QString parentPath(const QString &path);
// True when path is root or lies inside it, compared by whole path components.
bool contains(const QString &root, const QString &path);
// A name's stem and extension: "archive.tar.gz" is "archive.tar" and "gz"; a leading dot starts
// no extension, so ".profile" has none.
std::pair<QString, QString> splitName(const QString &name);
// The most bytes a name may hold on the host's file systems.
inline constexpr qsizetype kMaxNameBytes = 255;
// "stem" + middle + ".extension" (no dot without an extension), made to hold at most maxBytes on
// the disk: the stem gives way first, down to its first character, then the extension, each a
// whole character at a time (a letter with its accents, a joined emoji); the middle always stays.
QString fittedName(const QString &stem, const QString &middle, const QString &extension,
    qsizetype maxBytes = kMaxNameBytes);
// "stem n.extension", the number left out when it is 1, fitted as fittedName, so a number always
// fits.
QString numberedName(const QString &stem, const QString &extension, qint64 n, qsizetype maxBytes = kMaxNameBytes);

// Changes (HostFsChanges.cpp). Each returns the host's localised error text when it fails, and
// none when it succeeded. None of them ever replaces an existing item. Trees of any depth are
// walked by descriptor, so paths longer than the host's limit below the item are no obstacle.

// Whether anything is at the path, a dangling link included.
bool exists(const QString &path);
// Creates one folder; its enclosing folder must exist.
std::optional<QString> makeFolder(const QString &path);
// Creates a folder and every missing folder above it; an existing folder is fine.
std::optional<QString> makeFolders(const QString &path);
// Renames an item to a free path on the same device: 0, or the error (EXDEV across devices,
// EEXIST when the path is taken). Where the file system lacks the no-replace rename (NFS, many
// FUSE file systems answer EINVAL) a file is linked and unlinked, or without hard links made anew
// and filled; a folder first makes its new name and is renamed over that claim. Still nothing is
// ever replaced, whatever appears meanwhile.
int renameWithoutReplacing(const QString &from, const QString &to);
// Moves an item to a free path: a rename on one device. Across devices the item is copied as
// copy() does, and then the original loses exactly what the copy holds and has not changed since;
// anything that appeared there meanwhile stays.
std::optional<QString> move(const QString &from, const QString &to);
// Copies an item, a folder with its whole contents, to a free path. Links are copied as links;
// modes, times and user attributes (tags) come along. The copy is made as a partial (below) in the
// target's folder, written through to the disk, and only then takes its name, so a partial copy is
// never seen under it; a failed copy is removed again. A folder is never copied into itself,
// however the target's path reaches it.
std::optional<QString> copy(const QString &from, const QString &to);
// The end of a move across devices, after copy(): removes from original what copy holds and has
// not changed since (kind, size, time, link target), and each folder that is then empty. Whatever
// appeared or changed there meanwhile stays.
std::optional<QString> removeCopied(const QString &original, const QString &copy);
// Removes an item, a folder with its whole contents, never following a link. It goes on past
// entries it cannot remove and reports the first failure.
std::optional<QString> remove(const QString &path);
// An alias at path: a symbolic link to the absolute path of the original.
std::optional<QString> makeAlias(const QString &path, const QString &original);
// The names of a folder's direct contents, hidden ones included; none when it can't be read.
std::optional<QStringList> names(const QString &folder);
// The logical size in bytes of a file, or of every entry at every depth below a folder (hidden
// ones included, links not followed); 0 when it can't be read.
qint64 size(const QString &path);

// Work in progress is written under a hidden name of its own (".orvo-partial-…") beside its target
// and takes the target's name only once whole. While it exists it is noted in a journal of the
// running program, so that one an interrupted run leaves is found again without a search.

struct Partial
{
    int fd = -1; // open for writing; the caller's to close
    QString path;
    std::optional<QString> error;
};
// A new, empty partial in folder, noted until partialDone(path).
Partial makePartial(const QString &folder);
// The partial has taken its name, or is gone.
void partialDone(const QString &path);
// Removes what interrupted runs left: the partials named in the journals of programs no longer
// running that are still there, named as partials and owned by this user. Reads the disk: for a
// worker, once at start.
void removeLeftoverPartials();

// For tests: behave as a file system without the no-replace rename (false), or as this one.
void setNoReplaceRenames(bool available);
// For tests: behave as a file system without hard links either (false), or as this one; and run
// meanwhile wherever a rename without the no-replace rename is about to take the new name, as
// another program might act at the worst moment.
void setHardLinks(bool available, std::function<void()> meanwhile = {});

} // namespace HostFs
