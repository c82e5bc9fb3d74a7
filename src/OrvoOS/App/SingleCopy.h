#pragma once

#include <memory>

class AppLifecycle;
class HomeClaim;
class QWindow;

// One running copy of the system per home. A later start hands over to the copy that runs, or,
// when that one is quitting, waits for its end and starts in its place.
namespace SingleCopy {

// The claim on the home for this start, made before anything reads or writes the home; null when
// this start ends at once, with its exit code in `exitCode`: 0 when the running copy came forward,
// 1 when it never answered. While it waits it holds an application object of its own, gone again
// by the time it returns.
std::unique_ptr<HomeClaim> claimHome(int argc, char *argv[], int *exitCode);

// Brings the window forward for every later start, and once a quit is under way tells later
// starts to wait for this copy's end instead.
void answerLaterStarts(HomeClaim &claim, AppLifecycle &lifecycle, QWindow *window);

} // namespace SingleCopy
