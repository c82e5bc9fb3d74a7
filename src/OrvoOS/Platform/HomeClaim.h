#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;

// One running copy of the program per home: two would each write the same state files over the
// other's. The copy that claims the home holds a lock on a file in it for as long as it runs (the
// host lets go of it however the copy ends, even killed) and answers the others; a copy that finds
// the home claimed writes nothing to it and only asks the running one to come to the front.
class HomeClaim : public QObject
{
    Q_OBJECT

public:
    // The claim on the home folder (made when missing), or null while another copy holds it. A
    // home where no lock can be made at all (a read-only disk) is claimed without one: no copy can
    // write there. Needs no application object.
    static std::unique_ptr<HomeClaim> take(const QString &home);
    ~HomeClaim() override;

    // Starts answering the copies started later; needs the application object. False when the
    // host refused, and then later copies are turned away without being answered.
    bool listen();

    // Asks the copy that holds the home to come to the front, waiting for it to answer when it is
    // still starting: true once it took the request, false when none answered within the time.
    // Waits; needs an application object.
    static bool askToComeForward(const QString &home, int timeoutMs);

Q_SIGNALS:
    // A later copy asked this one to come to the front.
    void forwardRequested();

private:
    HomeClaim(int lockFd, QString name);

    const int m_lockFd;
    const QString m_name;
    QLocalServer *m_server = nullptr;
};
