/*
 * Checks the rules behind a file panel: which disk a folder belongs to, the way up from it,
 * searching, selecting, clicking, delivering a choice, renaming and dragging a marquee. The rules
 * are called as plain functions on FileItem values made in memory; the helpers here build items
 * and locations but create no files. Data rows hold short names and mode words, which entries,
 * urls and modeNamed turn into the real types, so both the input and the expected result go
 * through the same mapping to Documents in the sandbox root. Qt Test fills a table from the slot
 * ending in _data and then runs the slot of the plain name once per row. The slots share no state,
 * so they can run in any order.
 */
#include "Platform/AppPaths.h"
#include "Model/FilePanel/FilePanelRules.h"
#include "Model/Files/FilesModel.h"

#include "TestMain.h"

#include <QTest>

using namespace FilePanelRules;

namespace {

// The slash is added only when something follows it. QUrl compares paths exactly, so a root with
// an extra "/" at its end would not equal the root the rules return.
QUrl onDisk(const QString &relative)
{
    return QUrl::fromLocalFile(AppPaths::sandboxRoot().toLocalFile() + (relative.isEmpty() ? "" : "/" + relative));
}

// Sets only the location, the name and the folder flag; the other fields of FileItem keep their
// defaults. A rule that starts to read another field needs it set here too.
FileItem entry(const QString &name, bool folder = false, const QString &in = "Documents")
{
    FileItem item;
    item.url = onDisk(in + "/" + name);
    item.name = name;
    item.isDirectory = folder;
    return item;
}

// Names in Documents; a trailing "/" makes a folder.
QList<FileItem> entries(const QStringList &names)
{
    QList<FileItem> list;
    // Taken by value because chop below changes the name.
    for (QString name : names) {
        // The slash is only a marker and must not stay in the name: "Sub/" becomes a folder named
        // "Sub", whose location then equals the one urls gives for "Sub".
        const bool folder = name.endsWith('/');
        if (folder)
            name.chop(1);
        list.append(entry(name, folder));
    }
    return list;
}

// Locations in Documents; "" is Documents itself.
QList<QUrl> urls(const QStringList &names)
{
    QList<QUrl> list;
    // Without the case for the empty name, "" would become "Documents/", which is not equal to the
    // location of the folder shown.
    for (const QString &name : names)
        list.append(name.isEmpty() ? onDisk("Documents") : onDisk("Documents/" + name));
    return list;
}

// Picks are compared as a set, so a row may name them in any order.
QSet<QUrl> urlSet(const QStringList &names)
{
    // Kept in a variable so that begin and end below come from the same list.
    const QList<QUrl> list = urls(names);
    return QSet<QUrl>(list.begin(), list.end());
}

// Words not listed here fall through to folder mode, as "folder" itself does. A new mode word
// therefore needs its own branch before a row uses it, or the row would quietly test folder mode.
FolderPickerMode modeNamed(const QString &name)
{
    if (name == "file")
        return FolderPickerMode::file({});
    if (name == "file txt")
        return FolderPickerMode::file({"text/plain"});
    if (name == "files")
        return FolderPickerMode::files({});
    if (name == "files images")
        return FolderPickerMode::files({"image/*"});
    // File name patterns, where the modes above name a MIME type or a family of them.
    if (name == "files songs")
        return FolderPickerMode::files({"*.flac", "*.lrc", "*.caf", "*.wave"});
    if (name == "save")
        return FolderPickerMode::save({});
    return FolderPickerMode::folder();
}

} // namespace

class FilePanelRulesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // An invalid QUrl in the column "root" stands for a folder that has no root.
    void rootsAreTestedByWholeComponents_data()
    {
        QTest::addColumn<QUrl>("folder");
        QTest::addColumn<bool>("includeMac");
        QTest::addColumn<QUrl>("root");

        const QUrl disk = AppPaths::sandboxRoot();
        const QUrl mac = AppPaths::macDisk();
        // With a private disk at /x/disk this is "/x/disk copy/Documents". It begins with the same
        // characters but lies beside the disk, so comparing plain string prefixes would wrongly
        // put it inside.
        const QUrl twin = QUrl::fromLocalFile(disk.toLocalFile() + " copy/Documents");
        QTest::newRow("the private disk itself") << disk << false << disk;
        QTest::newRow("inside the private disk") << onDisk("Documents/Letters") << false << disk;
        // The private disk itself lies on the host disk, so both roots hold this folder; the
        // private one must win.
        QTest::newRow("inside it, with the host disk too") << onDisk("Documents") << true << disk;
        QTest::newRow("a sibling named like it plus a suffix") << twin << false << QUrl();
        QTest::newRow("that sibling, with the host disk") << twin << true << mac;
        QTest::newRow("the host disk") << mac << true << mac;
        // The folder is on the host disk, but without includeMac that disk is no root.
        QTest::newRow("the host disk, not asked for") << QUrl::fromLocalFile("/usr") << false << QUrl();
        QTest::newRow("no place at all") << QUrl() << true << QUrl();
    }

    void rootsAreTestedByWholeComponents()
    {
        QFETCH(QUrl, folder);
        QFETCH(bool, includeMac);
        QFETCH(QUrl, root);
        // An absent root and QUrl() are made the same here, so one column covers both. The
        // namespace must be spelled out because the fetched variable root hides the function.
        QCOMPARE(FilePanelRules::root(folder, includeMac).value_or(QUrl()), root);
    }

    // The expected lists run from the folder upwards and end with the root itself. The order
    // matters, as QList compares entry by entry.
    void ancestorsRunFromTheFolderToItsRoot_data()
    {
        QTest::addColumn<QUrl>("folder");
        QTest::addColumn<bool>("includeMac");
        QTest::addColumn<QList<QUrl>>("expected");

        const QUrl disk = AppPaths::sandboxRoot();
        QTest::newRow("two levels below the private disk")
            << onDisk("Documents/Letters") << false << QList<QUrl>{onDisk("Documents/Letters"), onDisk("Documents"), disk};
        // Even with the host disk allowed, the way up ends at the private disk and does not go on
        // to the folders that hold it.
        QTest::newRow("the private disk") << disk << true << QList<QUrl>{disk};
        QTest::newRow("on the host disk")
            << QUrl::fromLocalFile("/usr/share") << true
            << QList<QUrl>{QUrl::fromLocalFile("/usr/share"), QUrl::fromLocalFile("/usr"), AppPaths::macDisk()};
        // The folder still comes back as a list of one, so a caller gets at least the folder it
        // asked about.
        QTest::newRow("outside every root: just itself")
            << QUrl::fromLocalFile("/usr/share") << false << QList<QUrl>{QUrl::fromLocalFile("/usr/share")};
        // The suffix is joined directly to the disk's name, as in "/x/disk2/Notes", so again only
        // whole path components tell the two apart.
        const QUrl twin = QUrl::fromLocalFile(disk.toLocalFile() + "2/Notes");
        QTest::newRow("a sibling named like the private disk: just itself") << twin << false << QList<QUrl>{twin};
    }

    void ancestorsRunFromTheFolderToItsRoot()
    {
        QFETCH(QUrl, folder);
        QFETCH(bool, includeMac);
        QFETCH(QList<QUrl>, expected);
        QCOMPARE(ancestors(folder, includeMac), expected);
    }

    // Bounds the walk for very deep folders: the entries nearest the folder are kept and the upper
    // end is dropped.
    void ancestorsOfADeepFolderStopAtSixtyFour()
    {
        QString path = "/deep";
        // "/deep" is level 1 and the loop adds levels 2 to 70, so the path has 70 components and
        // 70 slashes.
        for (int level = 2; level <= 70; ++level)
            path += QStringLiteral("/d%1").arg(level);
        const QList<QUrl> list = ancestors(QUrl::fromLocalFile(path), true);
        QCOMPARE(list.size(), kMaxAncestors);
        QCOMPARE(list.first(), QUrl::fromLocalFile(path));
        // The limit is reached before the root, so the last entry must not be taken for the root
        // in such a list.
        QVERIFY(!list.contains(AppPaths::macDisk()));
        // The first entry has 70 slashes and each later one has one less. The 64th is 63 steps up
        // and has 7.
        QCOMPARE(list.last().toLocalFile().count('/'), 70 - 63);
    }

    // The text may stand anywhere in the name and case is ignored. Matches keep the order of the
    // list.
    void searchKeepsNamesHoldingTheTrimmedText()
    {
        const QList<FileItem> all = entries({"Report.pdf", "reply.txt", "Draft", "prepare.md"});
        QCOMPARE(shown(all, "").size(), 4);
        // Trimmed to "REP", which is found in "Report.pdf", "reply.txt" and, in the middle,
        // "prepare.md", but not in "Draft".
        QCOMPARE(shown(all, "  REP\t"), (QList<FileItem>{all[0], all[1], all[3]}));
        // Only spaces and tabs are trimmed. The line break stays part of the text, so no name
        // matches, though "re" alone would find three.
        QCOMPARE(shown(all, "re\n").size(), 0);
    }

    // Folders can be selected in each mode tried here, whatever types are asked for; the types
    // only narrow down files.
    void selectableByMode_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("folder");
        QTest::addColumn<bool>("selectable");

        QTest::newRow("a folder in mode folder") << "folder" << "Letters" << true << true;
        QTest::newRow("a folder in mode save") << "save" << "Letters" << true << true;
        QTest::newRow("a folder in mode file with types") << "file txt" << "Letters" << true << true;
        QTest::newRow("a file in mode folder") << "folder" << "a.txt" << false << false;
        QTest::newRow("a file in mode save") << "save" << "a.txt" << false << false;
        QTest::newRow("any file when no type is named") << "file" << "blob.xyz" << false << true;
        QTest::newRow("a type that is asked for") << "file txt" << "notes.txt" << false << true;
        // C source is a subtype of text/plain in the shared MIME data, so asking for plain text
        // accepts it without naming it.
        QTest::newRow("a type descending from it") << "file txt" << "main.c" << false << true;
        QTest::newRow("another type") << "file txt" << "photo.png" << false << false;
        // A file whose type is unknown is refused once a type is named, while "blob.xyz" above
        // passes because none is.
        QTest::newRow("no known type") << "file txt" << "blob.qqqzz" << false << false;
        QTest::newRow("no extension at all") << "file txt" << "minutes" << false << false;
        QTest::newRow("a whole family") << "files images" << "photo.jpeg" << false << true;
        QTest::newRow("outside the family") << "files images" << "song.mp3" << false << false;
        // The host's type data knows no lrc, caf or wave: such names match their pattern.
        QTest::newRow("a pattern the type data lacks") << "files songs" << "words.lrc" << false << true;
        QTest::newRow("a pattern, case ignored") << "files songs" << "Take.WAVE" << false << true;
        QTest::newRow("a pattern of a known type") << "files songs" << "a.flac" << false << true;
        // The pattern is "*.caf" with its dot, so ending in the letters "caf" is not enough.
        QTest::newRow("a name merely ending alike") << "files songs" << "notcaf" << false << false;
        QTest::newRow("another extension") << "files songs" << "a.mp3" << false << false;
    }

    void selectableByMode()
    {
        QFETCH(QString, mode);
        QFETCH(QString, name);
        QFETCH(bool, folder);
        QFETCH(bool, selectable);
        // The namespace is needed because the fetched variable selectable hides the function.
        QCOMPARE(FilePanelRules::selectable(entry(name, folder), modeNamed(mode)), selectable);
    }

    // A selection has two parts: the one selected entry, which is also where a Shift range starts,
    // and the set of picked entries. The rows give both before and after the click, since the two
    // can differ.
    void clicks_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("foldersToo");
        QTest::addColumn<QString>("selectedBefore");
        QTest::addColumn<QStringList>("pickedBefore");
        QTest::addColumn<QString>("clicked");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QStringList>("picked");

        // The list: a.txt, b.png, Sub/, c.txt, d.txt
        QTest::newRow("files: a plain click picks only it")
            << "files" << false << "a.txt" << QStringList{"a.txt", "c.txt"} << "d.txt" << 0 << "d.txt" << QStringList{"d.txt"};
        QTest::newRow("files: Ctrl adds")
            << "files" << false << "a.txt" << QStringList{"a.txt"} << "c.txt" << int(Qt::ControlModifier)
            << "c.txt" << QStringList{"a.txt", "c.txt"};
        // The selected entry need not be picked: c.txt leaves the picks yet becomes the start of
        // the next Shift range.
        QTest::newRow("files: Ctrl on a picked entry removes it but selects it")
            << "files" << false << "a.txt" << QStringList{"a.txt", "c.txt"} << "c.txt" << int(Qt::ControlModifier)
            << "c.txt" << QStringList{"a.txt"};
        // The range runs from b.png to d.txt and passes over Sub, which is not eligible without
        // foldersToo. a.txt lies outside the range and stays picked.
        QTest::newRow("files: Shift adds the eligible range, keeping earlier picks")
            << "files" << false << "b.png" << QStringList{"a.txt"} << "d.txt" << int(Qt::ShiftModifier)
            << "d.txt" << QStringList{"a.txt", "b.png", "c.txt", "d.txt"};
        // The start lies below the clicked row, so the range must be taken in either direction.
        // Sub is skipped here too.
        QTest::newRow("files: Shift upwards")
            << "files" << false << "d.txt" << QStringList{} << "b.png" << int(Qt::ShiftModifier)
            << "b.png" << QStringList{"b.png", "c.txt", "d.txt"};
        QTest::newRow("files: Shift without an anchor picks just it")
            << "files" << false << "" << QStringList{} << "c.txt" << int(Qt::ShiftModifier) << "c.txt" << QStringList{"c.txt"};
        // A Shift range from a.txt would also have picked b.png and c.txt; with Ctrl held only
        // d.txt is added.
        QTest::newRow("files: Ctrl wins over Shift")
            << "files" << false << "a.txt" << QStringList{"a.txt"} << "d.txt"
            << int(Qt::ControlModifier | Qt::ShiftModifier) << "d.txt" << QStringList{"a.txt", "d.txt"};
        // The plain click still clears the earlier picks, so a.txt is gone although the folder
        // itself is not picked.
        QTest::newRow("files: a folder without foldersToo is only selected")
            << "files" << false << "a.txt" << QStringList{"a.txt"} << "Sub" << 0 << "Sub" << QStringList{};
        QTest::newRow("files: a folder with foldersToo is picked")
            << "files" << true << "" << QStringList{} << "Sub" << 0 << "Sub" << QStringList{"Sub"};
        QTest::newRow("file: a file is selected and picked")
            << "file" << false << "" << QStringList{} << "c.txt" << int(Qt::ControlModifier) << "c.txt" << QStringList{"c.txt"};
        // b.png is not text, so the click is ignored as a whole and both parts of the selection
        // stay as they were.
        QTest::newRow("file: a file of another type does nothing")
            << "file txt" << false << "a.txt" << QStringList{"a.txt"} << "b.png" << 0 << "a.txt" << QStringList{"a.txt"};
        QTest::newRow("folder: a file does nothing")
            << "folder" << false << "Sub" << QStringList{} << "a.txt" << 0 << "Sub" << QStringList{};
    }

    void clicks()
    {
        QFETCH(QString, mode);
        QFETCH(bool, foldersToo);
        QFETCH(QString, selectedBefore);
        QFETCH(QStringList, pickedBefore);
        QFETCH(QString, clicked);
        QFETCH(int, modifiers);
        QFETCH(QString, selected);
        QFETCH(QStringList, picked);

        const QList<FileItem> list = entries({"a.txt", "b.png", "Sub/", "c.txt", "d.txt"});
        // "" must become an empty QUrl by hand, because urls would turn it into Documents itself.
        const Selection before{selectedBefore.isEmpty() ? QUrl() : urls({selectedBefore}).first(), urlSet(pickedBefore)};
        // The result of the search is used directly, so each row must click a name from the list
        // above, with folders written without their slash.
        const FileItem target = *std::find_if(list.begin(), list.end(), [&](const FileItem &e) { return e.name == clicked; });
        const Selection after = click(before, target, modeNamed(mode), foldersToo, list, Qt::KeyboardModifiers(modifiers));
        // Each row expects some entry to be selected. An empty name here would mean Documents, not
        // an empty selection.
        QCOMPARE(after.selected, urls({selected}).first());
        QCOMPARE(after.picked, urlSet(picked));
    }

    // The column "none" says that no choice can be delivered at all. It is separate from
    // "delivered" because that column is not looked at when "none" is true, and because {""} is a
    // real answer: the folder shown.
    void choicesPerMode_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("foldersToo");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QStringList>("picked");
        QTest::addColumn<QString>("saveName");
        QTest::addColumn<QStringList>("delivered");
        QTest::addColumn<bool>("none");

        // The folder "Documents" lists Sub/, a.txt, b.txt; delivered names are inside it, "" is
        // Documents itself.
        QTest::newRow("file: the selected file") << "file" << false << "" << "a.txt" << QStringList{} << "" << QStringList{"a.txt"} << false;
        QTest::newRow("file: a selected folder gives nothing") << "file" << false << "" << "Sub" << QStringList{} << "" << QStringList{} << true;
        QTest::newRow("file: nothing selected") << "file" << false << "" << "" << QStringList{} << "" << QStringList{} << true;
        // The selection can outlive its entry. Only an entry still in the listing is delivered, so
        // a stale location gives nothing.
        QTest::newRow("file: a selection no longer listed") << "file" << false << "" << "gone.txt" << QStringList{} << "" << QStringList{} << true;
        QTest::newRow("file: the search does not apply") << "file" << false << "zzz" << "a.txt" << QStringList{} << "" << QStringList{"a.txt"} << false;
        // The picks are a set without order; the order of the result comes from the listing, so
        // a.txt is first.
        QTest::newRow("files: picked entries in list order")
            << "files" << false << "" << "a.txt" << QStringList{"b.txt", "a.txt"} << "" << QStringList{"a.txt", "b.txt"} << false;
        // The search "b" leaves Sub and b.txt visible. a.txt is picked but hidden and is left out,
        // unlike in mode file above, where the search has no effect.
        QTest::newRow("files: picks the search hides are not delivered")
            << "files" << false << "b" << "a.txt" << QStringList{"b.txt", "a.txt"} << "" << QStringList{"b.txt"} << false;
        QTest::newRow("files: nothing picked") << "files" << false << "" << "" << QStringList{} << "" << QStringList{} << true;
        QTest::newRow("files: nothing picked, folders too: the folder shown")
            << "files" << true << "" << "" << QStringList{} << "" << QStringList{""} << false;
        QTest::newRow("files: a picked folder only with folders too")
            << "files" << false << "" << "" << QStringList{"Sub", "a.txt"} << "" << QStringList{"a.txt"} << false;
        QTest::newRow("save: the name in the folder shown") << "save" << false << "" << "" << QStringList{} << "Notes.txt" << QStringList{"Notes.txt"} << false;
        // Spaces and tabs at the ends are trimmed first. A slash would otherwise make "a" a folder
        // on the way to "b".
        QTest::newRow("save: a slash becomes a dash") << "save" << false << "" << "" << QStringList{} << " a/b\t" << QStringList{"a-b"} << false;
        QTest::newRow("save: into the selected folder") << "save" << false << "" << "Sub" << QStringList{} << "x" << QStringList{"Sub/x"} << false;
        // Only a selected folder changes where the file goes; with a file selected the name is
        // placed in the folder shown.
        QTest::newRow("save: a selected file is not a folder") << "save" << false << "" << "a.txt" << QStringList{} << "x" << QStringList{"x"} << false;
        QTest::newRow("save: only spaces") << "save" << false << "" << "" << QStringList{} << "   " << QStringList{} << true;
        QTest::newRow("save: the folder itself") << "save" << false << "" << "" << QStringList{} << "." << QStringList{} << true;
        // Trimming comes before the check, so spaces around ".." do not let it pass as a file
        // name.
        QTest::newRow("save: its parent") << "save" << false << "" << "" << QStringList{} << " .. " << QStringList{} << true;
        QTest::newRow("save: dots that name a file") << "save" << false << "" << "" << QStringList{} << "..." << QStringList{"..."} << false;
        // Joined from pieces because a NUL inside a C string literal would end the text at "a".
        QTest::newRow("save: a NUL") << "save" << false << "" << "" << QStringList{} << QString("a") + QChar(0) + "b" << QStringList{} << true;
        QTest::newRow("folder: the selected folder") << "folder" << false << "" << "Sub" << QStringList{} << "" << QStringList{"Sub"} << false;
        QTest::newRow("folder: nothing selected, the folder shown") << "folder" << false << "" << "" << QStringList{} << "" << QStringList{""} << false;
    }

    void choicesPerMode()
    {
        QFETCH(QString, mode);
        QFETCH(bool, foldersToo);
        QFETCH(QString, search);
        QFETCH(QString, selected);
        QFETCH(QStringList, picked);
        QFETCH(QString, saveName);
        QFETCH(QStringList, delivered);
        QFETCH(bool, none);

        ChoiceState state;
        state.mode = modeNamed(mode);
        state.foldersToo = foldersToo;
        state.current = onDisk("Documents");
        state.entries = entries({"Sub/", "a.txt", "b.txt"});
        // The full listing and the visible part are both handed over, as some modes go by one and
        // some by the other.
        state.shown = shown(state.entries, search);
        state.selection = {selected.isEmpty() ? QUrl() : urls({selected}).first(), urlSet(picked)};
        state.saveName = saveName;
        const std::optional<QList<QUrl>> result = choices(state);
        // Compared before the result is opened, so a missing answer fails here or skips the list
        // comparison.
        QCOMPARE(!result, none);
        if (result)
            QCOMPARE(*result, urls(delivered));
    }

    // An empty "name" means that no rename takes place, whether the input was refused or changes
    // nothing.
    void renameNames_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("name");

        QTest::newRow("trimmed of spaces and tabs") << " \tNew name.txt " << "New name.txt";
        QTest::newRow("unchanged") << "Old.txt" << "";
        QTest::newRow("empty") << "  " << "";
        // Refused here, whereas saving turns the slash into a dash.
        QTest::newRow("a slash") << "a/b" << "";
        QTest::newRow("the folder itself") << "." << "";
        QTest::newRow("its parent") << ".." << "";
        QTest::newRow("a hidden name") << ".profile" << ".profile";
        QTest::newRow("a NUL") << QString("New") + QChar(0) + ".txt" << "";
    }

    void renameNames()
    {
        QFETCH(QString, typed);
        QFETCH(QString, name);
        // An empty text is never a valid new name, so it can stand for the absent result without
        // confusion.
        QCOMPARE(newName(typed, "Old.txt").value_or(QString()), name);
    }

    // A row is hit when the marquee meets its frame and the entry is eligible in the mode.
    // QRectF::intersects is false for a rectangle without height, so a test built on it alone
    // would miss the flat drag at y 60, which lies in the row of c.txt.
    void marqueeHitsBuiltEligibleRows()
    {
        const QList<FileItem> list = entries({"a.txt", "Sub/", "c.txt", "d.txt", "e.txt"});
        // Row i covers y from 3.5 + 22i to 25.5 + 22i and x from 7 to 407, so c.txt, row 2, runs
        // from 47.5 to 69.5.
        QHash<QUrl, QRectF> frames;
        // Rows 0 to 3 are built; e.txt is not, so it has no frame.
        for (int i = 0; i < 4; ++i)
            frames.insert(list[i].url, QRectF(7, 3.5 + 22 * i, 400, 22));
        const FolderPickerMode files = FolderPickerMode::files({});

        // The drag goes up and to the left, so the corners must be sorted: x 20 to 50 and y 10 to
        // 90 give a width of 30 and a height of 80.
        QCOMPARE(marqueeRect(QPointF(50, 90), QPointF(20, 10)), QRectF(20, 10, 30, 80));
        // The marquee reaches down to y 210, past where a fifth row would be. e.txt is still left
        // out because it has no frame, and Sub because folders are not eligible here.
        QCOMPARE(marqueeHits(list, frames, QRectF(20, 10, 30, 200), files, false), urls({"a.txt", "c.txt", "d.txt"}));
        QCOMPARE(marqueeHits(list, frames, QRectF(20, 10, 30, 200), files, true), urls({"a.txt", "Sub", "c.txt", "d.txt"}));
        // A drag straight across one row still meets it, and only it.
        QCOMPARE(marqueeHits(list, frames, QRectF(10, 60, 300, 0), files, false), urls({"c.txt"}));
        // Starts at x 420, to the right of the frames, which end at 407.
        QCOMPARE(marqueeHits(list, frames, QRectF(420, 10, 30, 200), files, false), QList<QUrl>{});
    }
};

// The moc output is included below because the class with Q_OBJECT is defined in this source file
// and not in a header.
ORVO_TEST_MAIN(FilePanelRulesTest)
#include "tst_filepanelrules.moc"
