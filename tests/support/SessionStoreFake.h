#pragma once

#include "Platform/Secrets/SessionStore.h"

#include <QMetaObject>

// A session store in memory. Loads answer on the next turn of the event loop, or when a test
// releases them while holdLoads is set.
class SessionStoreFake final : public SessionStore
{
public:
    std::optional<QString> token;
    Kind storeKind = Kind::file;
    bool holdLoads = false;
    int saves = 0;
    int clears = 0;

    Kind kind() const override { return storeKind; }
    void load(const QObject *context, Loaded done) override
    {
        m_held.append({QPointer<const QObject>(context), std::move(done)});
        if (!holdLoads)
            QMetaObject::invokeMethod(this, &SessionStoreFake::releaseLoads, Qt::QueuedConnection);
    }
    void save(const QString &value) override
    {
        token = value;
        ++saves;
    }
    void clear() override
    {
        token.reset();
        ++clears;
    }
    void releaseLoads()
    {
        const auto held = std::exchange(m_held, {});
        for (const auto &[context, done] : held) {
            if (context)
                done(token);
        }
    }
    void setKind(Kind kind)
    {
        storeKind = kind;
        Q_EMIT kindChanged();
    }

private:
    QList<std::pair<QPointer<const QObject>, Loaded>> m_held;
};
