#pragma once

#include <QLoggingCategory>

// The account's log: which store keeps the session and why one failed, never a secret.
Q_DECLARE_LOGGING_CATEGORY(lcAccount)
