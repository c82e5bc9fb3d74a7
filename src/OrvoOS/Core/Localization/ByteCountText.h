#pragma once

#include <QLocale>
#include <QString>

// A file or memory size in the interface language. Qt's locale data names bytes with one word
// whatever the count ("900 байты"), so sizes under the first multiple come from the tables, whose
// count forms follow the language; larger sizes are Qt's ("1,5 МБ").
QString byteCountText(const QLocale &locale, qint64 bytes, int precision = 1,
                      QLocale::DataSizeFormats format = QLocale::DataSizeSIFormat);
