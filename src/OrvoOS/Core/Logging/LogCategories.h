#pragma once

#include <QLoggingCategory>

// One category per area that writes to the log, all in one list so that names stay unique. Each
// shows its warnings and hides its notes and debug output, so the terminal stays quiet in normal
// use, unless QT_LOGGING_RULES turns them on (for example "orvo.menus.info=true").
Q_DECLARE_LOGGING_CATEGORY(lcMenus)
Q_DECLARE_LOGGING_CATEGORY(lcLocalization)
Q_DECLARE_LOGGING_CATEGORY(lcLifecycle)
Q_DECLARE_LOGGING_CATEGORY(lcTextEdit)
