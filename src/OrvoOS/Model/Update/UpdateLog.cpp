/*
 * Defines the update's logging category, silent below warnings unless logging rules change it.
 */
#include "Model/Update/UpdateLog.h"

Q_LOGGING_CATEGORY(lcUpdate, "orvo.update", QtWarningMsg)
