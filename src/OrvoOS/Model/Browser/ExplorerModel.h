#pragma once

#include <QObject>
#include <QUuid>

#include <optional>

// A browser window's model. A private window's tabs share one private session, which the engine
// ends when the window closes.
class ExplorerModel : public QObject
{
    Q_OBJECT

public:
    explicit ExplorerModel(bool isPrivate = false, QObject *parent = nullptr);

    std::optional<QUuid> privateSession() const { return m_privateSession; }

private:
    std::optional<QUuid> m_privateSession;
};
