#pragma once

#include "Model/Files/FileItem.h"

#include <QList>

#include <functional>
#include <vector>

// Sorts items by a name as a file browser shows them (case-insensitive, digit runs compared by
// value, in the user's locale); stable, so equal names keep their order.
QList<FileItem> sortedByName(QList<FileItem> items, const std::function<QString(const FileItem &)> &name);
// The same order for count things named by name(i): their indices, first to last.
std::vector<qsizetype> orderByName(qsizetype count, const std::function<QString(qsizetype)> &name);
