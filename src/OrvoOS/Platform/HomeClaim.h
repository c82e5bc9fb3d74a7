#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;
class QLocalSocket;

// One running copy of the program per home: two would each write the same state files over the
// other's. The copy that claims the home holds a lock on a file in it for as long as it runs (the
// host lets go of it however the copy ends, even killed) and answers the others; a copy that finds
// the home claimed writes nothing to it and asks the running one to come to the front, or, when
// that one is on its way out, waits for it to end and then claims the home itself.
class HomeClaim : public QObject
{
    Q_OBJECT

public:
    // Where a copy that found the home claimed stands.
    struct Turn
    {
        // Held once the copy that was running has ended.
        std::unique_ptr<HomeClaim> claim;
        // The running copy took the request to come forward: nothing is left for this one to do.
        bool handedOver = false;
    };

    // The claim on the home folder (made when missing), or null while another copy holds it. A
    // home where no lock can be made at all (a read-only disk) is claimed without one: no copy can
    // write there. Needs no application object.
    static std::unique_ptr<HomeClaim> take(const QString &home);
    ~HomeClaim() override;

    // Starts answering the copies started later; needs the application object. False when the
    // host refused, and then later copies are turned away without being answered.
    bool listen();
    // From now on later copies are told that this one is leaving, and wait for its end instead of
    // asking it forward: a copy that is quitting would take the request and then be gone.
    void leave();

    // Asks the copy that holds the home to come to the front, waiting for it to answer when it is
    // still starting: true once it took the request, false when none answered within the time.
    // Waits; needs an application object.
    static bool askToComeForward(const QString &home, int timeoutMs);

    // For a copy that found the home claimed: asks the running copy forward, and while that one
    // is leaving (or not answering yet) tries the claim again, until one of them happens or the
    // time is up (neither then). Waits; needs an application object.
    static Turn waitForTurn(const QString &home, int timeoutMs);

Q_SIGNALS:
    // A later copy asked this one to come to the front.
    void forwardRequested();
    // A later copy was told that this one is leaving.
    void turnedAway();

private:
    HomeClaim(int lockFd, QString name);
    void answer(QLocalSocket *socket);

    const int m_lockFd;
    const QString m_name;
    QLocalServer *m_server = nullptr;
    bool m_leaving = false;
};
