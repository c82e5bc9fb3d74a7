#pragma once

#include "Platform/Clipboard/PasteboardContent.h"

#include <chrono>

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
// The names of the formats the clipboard's owner offers, none of their data fetched; none
// without an X display or an owner. Blocks: call it on a worker.
QList<QByteArray> offered();

} // namespace XClipboard
