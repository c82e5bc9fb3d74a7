// Files and another X client that owns the clipboard, offers a file list and never sends it: the
// folder's menu and a paste go on without waiting for it. The owner is this program started
// again, speaking X itself.
#include "Apps/Files/FilesFolderMenu.h"
#include "Model/Files/FilesModel.h"
#include "Platform/AppPaths.h"
#include "Platform/Clipboard/XClipboard.h"

#include "FilesModelServices.h"
#include "TestMain.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QScopeGuard>

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const char kOwnerArgument[] = "--offer-files-and-never-send";

xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    xcb_intern_atom_reply_t *reply
        = xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return value;
}

// Owns the clipboard and answers what it offers (a file list), and nothing else, until another
// client takes the clipboard.
int offerFilesAndNeverSend()
{
    int screenIndex = 0;
    xcb_connection_t *connection = xcb_connect(nullptr, &screenIndex);
    if (xcb_connection_has_error(connection))
        return 1;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenIndex; ++i)
        xcb_screen_next(&screens);
    const xcb_window_t window = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screens.data->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    const xcb_atom_t clipboard = atom(connection, "CLIPBOARD");
    const xcb_atom_t targets = atom(connection, "TARGETS");
    const xcb_atom_t offered[] = {targets, atom(connection, "text/uri-list")};
    xcb_set_selection_owner(connection, window, clipboard, XCB_CURRENT_TIME);
    xcb_get_selection_owner_reply_t *owner
        = xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, clipboard), nullptr);
    const bool owned = owner && owner->owner == window;
    std::free(owner);
    if (!owned)
        return 1;
    std::puts("owned");
    std::fflush(stdout);
    while (xcb_generic_event_t *event = xcb_wait_for_event(connection)) {
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_SELECTION_CLEAR) {
            std::free(event);
            break;
        }
        const auto *request = reinterpret_cast<const xcb_selection_request_event_t *>(event);
        if (type == XCB_SELECTION_REQUEST && request->target == targets) {
            xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request->requestor, request->property,
                                XCB_ATOM_ATOM, 32, 2, offered);
            xcb_selection_notify_event_t notify = {};
            notify.response_type = XCB_SELECTION_NOTIFY;
            notify.time = request->time;
            notify.requestor = request->requestor;
            notify.selection = request->selection;
            notify.target = request->target;
            notify.property = request->property;
            xcb_send_event(connection, 0, request->requestor, XCB_EVENT_MASK_NO_EVENT,
                           reinterpret_cast<const char *>(&notify));
            xcb_flush(connection);
        }
        std::free(event);
    }
    xcb_disconnect(connection);
    return 0;
}

} // namespace

class FilesClipboardOwnerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Right-clicks and Ctrl+V: the menu tells Paste from the offer's formats, and the paste
    // waits for the files on a worker, however long the owner keeps them.
    void anOwnerThatNeverSendsHoldsNothingUp()
    {
        FilesModelServices services;
        FilesModel model(FilesModel::Lister{}, services);
        model.goTo(AppPaths::documents());
        QProcess owner;
        owner.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kOwnerArgument)});
        const auto gone = qScopeGuard([&owner] {
            owner.kill();
            owner.waitForFinished(10000);
        });
        QVERIFY(owner.waitForReadyRead(30000));
        QTRY_VERIFY_WITH_TIMEOUT(model.canPaste(), 30000);

        QElapsedTimer asked;
        asked.start();
        for (int click = 0; click < 3; ++click) {
            const QList<MenuItem> menu = filesFolderMenu(model);
            const auto paste = std::find_if(menu.cbegin(), menu.cend(),
                                            [](const MenuItem &item) { return item.title == QStringLiteral("Paste Item"); });
            QVERIFY(paste != menu.cend());
            QVERIFY(paste->enabled);
        }
        model.paste(false);
        model.paste(true);
        const qint64 held = asked.elapsed();
        QVERIFY2(held < XClipboard::idleTimeout.count() / 2, qPrintable(QString::number(held)));
        QVERIFY(!model.operations().operationsPending());
    }
};

int main(int argc, char **argv)
{
    if (argc > 1 && qstrcmp(argv[1], kOwnerArgument) == 0)
        return offerFilesAndNeverSend();
    return OrvoTest::run<FilesClipboardOwnerTest>(argc, argv);
}

#include "tst_filesclipboardowner.moc"
