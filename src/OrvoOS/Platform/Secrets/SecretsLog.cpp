/*
 * Defines the account's logging category, quiet below warning level by default.
 */
#include "Platform/Secrets/SecretsLog.h"

Q_LOGGING_CATEGORY(lcAccount, "orvo.account", QtWarningMsg)
