#pragma once

#include "Platform/Clipboard/PasteboardContent.h"

#include <QString>

#include <chrono>

class QClipboard;

// The X clipboard of another client, read on an X connection of its own, so that the thread that
// waits for the transfer is the caller's (a worker) and never the GUI thread. Each format is
// fetched only as far as the limits allow: past them the transfer stops and the content is not
// taken, so a 100 MB copy costs at most the limit, not 100 MB.
namespace XClipboard {

// An owner that sends nothing for this long has given up.
constexpr std::chrono::milliseconds idleTimeout{5000};

// What the clipboard holds, by the rules of PasteboardReading::read; none without an X display.
// Blocks: call it on a worker.
PasteboardContent read(const PasteboardLimits &limits);
// The clipboard's text, and its HTML when asked for and offered, each as far as the limits
// allow; empty without an X display or an owner. Blocks: call it on a worker.
struct Text
{
    QString plain;
    QString html;
};
Text readText(const PasteboardLimits &limits, bool withHtml);
// Whether the clipboard holds another X client's copy, which Qt fetches whole on the calling
// thread and waits seconds for if its owner never sends: such a copy is read with the above.
// This process's own copy, already in memory, and any copy without X are read through Qt.
bool heldElsewhere(const QClipboard &clipboard);
// The names of the formats the clipboard's owner offers, none of their data fetched; none
// without an X display or an owner. Blocks: call it on a worker.
QList<QByteArray> offered();

} // namespace XClipboard
