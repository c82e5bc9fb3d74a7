#pragma once

#include <QLoggingCategory>

// One category per area that writes to the log, all in one list so that names stay unique. Each
// shows its warnings and notes and hides its debug output unless QT_LOGGING_RULES turns it on
// (for example "orvo.menus.debug=true").
Q_DECLARE_LOGGING_CATEGORY(lcMenus)
Q_DECLARE_LOGGING_CATEGORY(lcLocalization)
Q_DECLARE_LOGGING_CATEGORY(lcLifecycle)
Q_DECLARE_LOGGING_CATEGORY(lcTextEdit)
