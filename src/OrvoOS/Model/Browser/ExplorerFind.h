#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

class ExplorerModel;

// A window's find bar: whether it shows, its query, and whether the last search found the query
// in the selected tab's page. The answer is cleared when another tab is selected, since it says
// nothing about that tab's page.
class ExplorerFind : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Part of a window model")
    Q_PROPERTY(bool visible READ visible WRITE setVisible NOTIFY visibleChanged)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    // "none" (no search, or an empty query), "found" or "notFound".
    Q_PROPERTY(QString found READ foundRaw NOTIFY foundChanged)

public:
    explicit ExplorerFind(ExplorerModel &model);

    bool visible() const { return m_visible; }
    void setVisible(bool value);
    QString text() const { return m_text; }
    // An empty query takes the last search's highlights off the page.
    void setText(const QString &value);
    std::optional<bool> found() const { return m_found; }
    QString foundRaw() const;
    // Searches the selected tab's page; found follows on a later turn.
    Q_INVOKABLE void search(bool backwards);

Q_SIGNALS:
    void visibleChanged();
    void textChanged();
    void foundChanged();

private:
    friend class ExplorerModel;
    void setFound(std::optional<bool> value);

    ExplorerModel &m_model;
    bool m_visible = false;
    QString m_text;
    std::optional<bool> m_found;
};
