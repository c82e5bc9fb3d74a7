/*
 * Defines the log categories, each with its name and warnings as its default threshold.
 */
#include "Core/Logging/LogCategories.h"

Q_LOGGING_CATEGORY(lcMenus, "orvo.menus", QtWarningMsg)
Q_LOGGING_CATEGORY(lcLocalization, "orvo.localization", QtWarningMsg)
Q_LOGGING_CATEGORY(lcLifecycle, "orvo.lifecycle", QtWarningMsg)
Q_LOGGING_CATEGORY(lcTextEdit, "orvo.textedit", QtWarningMsg)
