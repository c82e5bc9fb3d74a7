/*
 * Declares a QML singleton model and includes the ledger's header.
 */
#pragma once
#include "Model/Ledger/Ledger.h"

class Store : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
};
