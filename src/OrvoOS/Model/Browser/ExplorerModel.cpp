#include "Model/Browser/ExplorerModel.h"

ExplorerModel::ExplorerModel(bool isPrivate, QObject *parent) : QObject(parent)
{
    if (isPrivate)
        m_privateSession = QUuid::createUuid();
}
