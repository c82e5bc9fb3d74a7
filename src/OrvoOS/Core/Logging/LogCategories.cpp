#include "Core/Logging/LogCategories.h"

Q_LOGGING_CATEGORY(lcMenus, "orvo.menus", QtInfoMsg)
Q_LOGGING_CATEGORY(lcLocalization, "orvo.localization", QtInfoMsg)
Q_LOGGING_CATEGORY(lcLifecycle, "orvo.lifecycle", QtInfoMsg)
Q_LOGGING_CATEGORY(lcTextEdit, "orvo.textedit", QtInfoMsg)
