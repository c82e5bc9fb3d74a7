#pragma once
// Closes a circle with Model/Store.
#include "Model/Store/Store.h"

class Ledger : public QObject
{
    Q_OBJECT
};
