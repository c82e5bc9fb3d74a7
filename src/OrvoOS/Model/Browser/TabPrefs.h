#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

// Where addresses sent to Explorer from elsewhere open.
enum class ExternalLinks { newTab, currentTab };

// The browser's settings of the Tabs pane: where addresses from elsewhere open (QML sees "newTab"
// or "currentTab") and whether new tabs go at the end. Every assignment writes all the browser's
// keys, also of an equal value; observers hear only of a change.
class TabPrefs : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Part of the browser's settings")
    Q_PROPERTY(bool appendNewTabs READ appendNewTabs WRITE setAppendNewTabs NOTIFY appendNewTabsChanged)
    Q_PROPERTY(QString externalLinks READ externalLinksRaw WRITE setExternalLinksRaw NOTIFY externalLinksChanged)

public:
    // save writes every key of the browser's settings.
    TabPrefs(std::function<void()> save, QObject *parent);

    bool appendNewTabs() const { return m_appendNewTabs; }
    void setAppendNewTabs(bool value);
    ExternalLinks externalLinks() const { return m_externalLinks; }
    void setExternalLinks(ExternalLinks value);

    QString externalLinksRaw() const;
    // A name of no choice is ignored.
    void setExternalLinksRaw(const QString &raw);
    static std::optional<ExternalLinks> externalLinksFromRaw(const QString &raw);

Q_SIGNALS:
    void appendNewTabsChanged();
    void externalLinksChanged();

private:
    friend class BrowserPrefs;

    std::function<void()> m_save;
    bool m_appendNewTabs = false;
    ExternalLinks m_externalLinks = ExternalLinks::newTab;
};
