#include "Core/Logging/LogCategories.h"

Q_LOGGING_CATEGORY(lcMenus, "orvo.menus", QtInfoMsg)
