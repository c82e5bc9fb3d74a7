#pragma once

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

// The lines of the lyrics column that have a row: those within `reach` lines of `centre`. As the
// centre moves, rows are added and removed at the edges only, so a long song keeps a few dozen
// rows however many lines it has. One role, `lineId`.
class LyricsRowWindow : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int lineCount READ lineCount WRITE setLineCount NOTIFY lineCountChanged)
    Q_PROPERTY(int centre READ centre WRITE setCentre NOTIFY centreChanged)
    Q_PROPERTY(int reach READ reach WRITE setReach NOTIFY reachChanged)

public:
    explicit LyricsRowWindow(QObject *parent = nullptr);

    int lineCount() const { return m_lineCount; }
    void setLineCount(int count);
    int centre() const { return m_centre; }
    void setCentre(int centre);
    int reach() const { return m_reach; }
    void setReach(int reach);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void lineCountChanged();
    void centreChanged();
    void reachChanged();

private:
    void follow();

    int m_lineCount = 0;
    int m_centre = 0;
    int m_reach = 0;
    // The lines with rows: [m_first, m_end).
    int m_first = 0;
    int m_end = 0;
};
