/*
 * Checks which typed texts count as a web address and what URL they turn into. Each row goes
 * through WebAddress::urlIfLooksLikeOne, and the result is compared as text. A dotted name or IPv4
 * address gets https when it has no scheme, http and https are kept, and the other schemes tried
 * here are turned down.
 */
#include "Model/Search/WebAddress.h"

#include "TestMain.h"

class WebAddressTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void recognises_data();
    void recognises();
};

void WebAddressTest::recognises_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("address");
    // Stands for no address in the rows below.
    const QString none;
    QTest::newRow("bare name") << "example.com" << "https://example.com";
    // By URL syntax "example.com" before the colon could be read as a scheme; it has to be taken
    // as a host with a port.
    QTest::newRow("name with port and path") << "example.com:8080/a?b=c" << "https://example.com:8080/a?b=c";
    QTest::newRow("ipv4") << "192.168.0.1" << "https://192.168.0.1";
    QTest::newRow("ipv4 with port") << "127.0.0.1:3000" << "https://127.0.0.1:3000";
    QTest::newRow("http kept") << "http://example.com" << "http://example.com";
    // Scheme and host come back in lower case, since neither depends on case. The path keeps its
    // own.
    QTest::newRow("scheme letters any case") << "HTTPS://Example.com/x" << "https://example.com/x";
    QTest::newRow("single label") << "localhost" << none;
    QTest::newRow("single label with port") << "localhost:8080" << none;
    QTest::newRow("single label with scheme") << "http://localhost" << none;
    QTest::newRow("file address has no host") << "file:///etc/hosts.txt" << none;
    QTest::newRow("file address with a host") << "file://127.0.0.1/etc/passwd" << none;
    // A host with dots is not enough: the scheme is checked too.
    QTest::newRow("file address with a named host") << "file://files.example.com/a" << none;
    QTest::newRow("program resource") << "qrc://x.y/Webdeck/PageView.qml" << none;
    QTest::newRow("space") << "example.com is" << none;
    QTest::newRow("no dot") << "hello" << none;
    QTest::newRow("sentence") << "what is 3.5 apples" << none;
    QTest::newRow("javascript scheme") << "javascript://example.com/%0Aalert(1)" << none;
    QTest::newRow("javascript without slashes") << "javascript:alert(document.cookie).x" << none;
    QTest::newRow("data scheme") << "data://text.html,<b>x</b>" << none;
    QTest::newRow("ftp scheme") << "ftp://example.com" << none;
    QTest::newRow("control character") << "exam\nple.com" << none;
    QTest::newRow("empty") << "" << none;
}

void WebAddressTest::recognises()
{
    QFETCH(QString, text);
    QFETCH(QString, address);
    const std::optional<QUrl> url = WebAddress::urlIfLooksLikeOne(text);
    // A refusal becomes a null string, which compares equal to the empty address of its row.
    QCOMPARE(url ? url->toString() : QString(), address);
}

ORVO_TEST_MAIN(WebAddressTest)
#include "tst_webaddress.moc"
