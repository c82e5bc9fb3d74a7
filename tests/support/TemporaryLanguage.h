/*
 * Writes a string table into a temporary folder, loads it into a Localization of its own and
 * installs that for the object's lifetime.
 */
#pragma once

#include "Core/Assets/ResourceBundle.h"
#include "Core/Localization/Localization.h"

#include <QFile>
#include <QTemporaryDir>

// A language of one table's entries ("key" = "text"; lines), installed while this lives; the
// language installed before comes back after.
class TemporaryLanguage
{
public:
    explicit TemporaryLanguage(const QByteArray &table)
        : m_localization(ResourceBundle::path())
        , m_before(Localization::installed())
    {
        QFile file(m_folder.filePath(QStringLiteral("Localizable.strings")));
        m_written = file.open(QIODevice::WriteOnly) && file.write(table) == table.size();
        // Closing flushes the table to disk before setBundle is pointed at its folder.
        file.close();
        m_localization.setBundle(m_folder.path());
        Localization::install(&m_localization);
    }
    // Runs before the members are destroyed, so the installed pointer never outlasts
    // m_localization. Nested instances must end in reverse order.
    ~TemporaryLanguage() { Localization::install(m_before); }
    TemporaryLanguage(const TemporaryLanguage &) = delete;
    TemporaryLanguage &operator=(const TemporaryLanguage &) = delete;

    bool isValid() const { return m_written; }

private:
    QTemporaryDir m_folder;
    bool m_written = false;
    Localization m_localization;
    // Not owned; it must outlive this object, which installs it again at the end.
    const Localization *m_before;
};
