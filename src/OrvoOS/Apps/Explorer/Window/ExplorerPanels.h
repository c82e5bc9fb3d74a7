#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The two panels a browser window shows over its page, Downloads and History: opening one by its
// toggle closes the other.
class ExplorerPanels : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Part of a browser window")
    Q_PROPERTY(bool showDownloads READ showDownloads WRITE setShowDownloads NOTIFY showDownloadsChanged)
    Q_PROPERTY(bool showHistory READ showHistory WRITE setShowHistory NOTIFY showHistoryChanged)

public:
    explicit ExplorerPanels(QObject *parent = nullptr);

    bool showDownloads() const { return m_showDownloads; }
    void setShowDownloads(bool value);
    bool showHistory() const { return m_showHistory; }
    void setShowHistory(bool value);
    bool anyShown() const { return m_showDownloads || m_showHistory; }

    Q_INVOKABLE void toggleHistory();
    Q_INVOKABLE void toggleDownloads();

Q_SIGNALS:
    void showDownloadsChanged();
    void showHistoryChanged();

private:
    bool m_showDownloads = false;
    bool m_showHistory = false;
};
