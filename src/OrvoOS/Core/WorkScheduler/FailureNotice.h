#pragma once

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

// Tells its owner's thread of the failed writes of one kind of file, once for each run of failures:
// the first failure since the start or since a write that succeeded is told, the rest of that run
// is not, as every one of them would say the same. Workers report through a Reporter; one that
// reports after the notice is gone tells nobody. Telling never waits on the disk.
class FailureNotice : public QObject
{
    Q_OBJECT

    struct Link;

public:
    // Copyable, safe from any thread: each call is the outcome of one write, none or the reason.
    class Reporter
    {
    public:
        Reporter() = default;
        void operator()(const std::optional<QString> &error) const;

    private:
        friend class FailureNotice;
        explicit Reporter(std::shared_ptr<Link> link) : m_link(std::move(link)) {}
        std::shared_ptr<Link> m_link;
    };

    explicit FailureNotice(QObject *parent = nullptr);
    ~FailureNotice() override;

    Reporter reporter() const { return Reporter(m_link); }

Q_SIGNALS:
    // Queued on the notice's thread.
    void told(const QString &reason);

private:
    std::shared_ptr<Link> m_link;
};
