/*
 * Looks up notice texts by file name, cuts the warranty section out of the licence, and lists the
 * components with their licence files. The lookup's second argument is the folder of the engine's
 * frameworks, where the engine's own notices are found; a notice that cannot be shown yields one
 * fixed sentence instead. The same texts are then followed through a reading that delivers them
 * later with a change signal, and through the QML disclosure that displays them.
 */
#include "Apps/Settings/General/LegalNotices.h"
#include "Apps/Settings/General/NoticeReading.h"
#include "CChromium/ChromiumRuntime.h"

#include "TestMain.h"
#include "TestServices.h"

#include <QDir>
#include <QFile>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QVariantMap>

using namespace Qt::StringLiterals;

// The notice files Legal shows, and what it shows when one cannot be shown.
class LegalNoticesTest : public QObject
{
    Q_OBJECT

    static void write(const QString &path, const QByteArray &bytes)
    {
        // The parent folders come first, since open() creates the file but not the folder it lies
        // in. The local QFile closes as the helper returns, which flushes the bytes for the read
        // that follows.
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

private Q_SLOTS:
    void theBundledLicence()
    {
        const QString licence = LegalNotices::text(u"AGPL-3.0.txt"_s, QString());
        QVERIFY(licence.startsWith(u"GNU AFFERO GENERAL PUBLIC LICENSE"_s));
        // The product's own licence and the first component's are one file.
        const QVariantMap first = LegalNotices::components().constFirst().toMap();
        QCOMPARE(LegalNotices::text(first.value(u"file"_s).toString(), QString()), licence);
    }

    void theWarrantySectionIsTheLicencesOwn()
    {
        const QString section = LegalNotices::warrantyDisclaimer();
        QVERIFY(section.startsWith(u"15. Disclaimer of Warranty."_s));
        QVERIFY(section.contains(u"THERE IS NO WARRANTY FOR THE PROGRAM"_s));
        // The section stops before the next heading. Being found whole inside the licence, it is a
        // verbatim cut and not a second copy that could drift.
        QVERIFY(!section.contains(u"16."_s));
        QVERIFY(LegalNotices::text(u"AGPL-3.0.txt"_s, QString()).contains(section));
    }

    void theEngineNoticesComeWithTheRunningEngine()
    {
        QTemporaryDir frameworks;
        write(frameworks.filePath(u"ExplorerNotices/LICENSE.txt"_s), "Engine notices\n");
        QCOMPARE(LegalNotices::text(LegalNotices::engineNotices(), frameworks.path()), u"Engine notices\n"_s);
        // With no frameworks folder there is nowhere to look, so the same name gives the fallback
        // sentence.
        QCOMPARE(LegalNotices::text(LegalNotices::engineNotices(), QString()), u"License text not found."_s);
    }

    // The text arrives after the call that asks for it, read on another thread; a newer file's
    // reading replaces an older one's.
    void aNoticeIsReadOffTheCallersThread()
    {
        QTemporaryDir frameworks;
        write(frameworks.filePath(u"ExplorerNotices/LICENSE.txt"_s), "Engine notices\n");
        NoticeReading reading;
        QSignalSpy changed(&reading, &NoticeReading::textChanged);
        reading.setEngineFrameworks(frameworks.path());
        reading.setFile(LegalNotices::engineNotices());
        // The event loop has not run since setFile(), so no result can have been delivered yet.
        // The next check processes events until the text is there or 30 seconds have passed.
        QCOMPARE(reading.text(), QString());
        QTRY_COMPARE_WITH_TIMEOUT(reading.text(), u"Engine notices\n"_s, 30000);
        reading.setFile(QString());
        QCOMPARE(reading.text(), QString());
        // One signal for the text arriving and one for clearing it. Clearing takes effect at once,
        // and choosing the folder and the file signals nothing while the text is still empty.
        QCOMPARE(changed.count(), 2);
    }

    // Opening the disclosure shows no text at once: the reading arrives afterwards.
    void theDisclosureWaitsForItsReading()
    {
        ChromiumRuntime noEngine{ChromiumRuntime::Options{}};
        TestServices services;
        services.root().startBrowser(noEngine);
        const auto licence = services.make<QQuickItem>(R"(LicenceText { label: "License"; file: "AGPL-3.0.txt" })");
        QVERIFY(licence);
        licence->setProperty("expanded", true);
        const auto *text = licence->findChild<QObject *>(u"licenceText"_s);
        QVERIFY(text);
        QCOMPARE(text->property("text").toString(), QString());
        QTRY_VERIFY_WITH_TIMEOUT(text->property("text").toString().contains(u"AFFERO"_s), 30000);
    }

    void unreadableNotices_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // Byte E9 opens a three-byte UTF-8 sequence, but a space follows it, so decoding fails.
        QTest::newRow("not UTF-8") << QByteArray("caf\xe9 latin-1\n");
        // Plain ASCII is valid UTF-8, so the length alone, one byte over the limit, refuses this
        // row.
        QTest::newRow("too long to show") << QByteArray(LegalNotices::kMaxBytes + 1, 'a');
    }
    void unreadableNotices()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir folder;
        write(folder.filePath(u"n.txt"_s), bytes);
        QCOMPARE(LegalNotices::textAt(folder.filePath(u"n.txt"_s)), u"License text not found."_s);
        QCOMPARE(LegalNotices::textAt(folder.filePath(u"missing.txt"_s)), u"License text not found."_s);
        QCOMPARE(LegalNotices::text(u"missing.txt"_s, QString()), u"License text not found."_s);
    }

    void componentsAndTheirLinks()
    {
        QStringList names;
        for (const QVariant &entry : LegalNotices::components()) {
            const QVariantMap component = entry.toMap();
            names << component.value(u"name"_s).toString();
            QVERIFY(component.value(u"url"_s).toString().startsWith(u"https://"_s));
            QVERIFY(!LegalNotices::linkText(component.value(u"url"_s).toString()).contains(u"https://"_s));
        }
        QCOMPARE(names.size(), 2);
        // A set drops duplicates, so equal sizes mean the two names differ.
        QCOMPARE(QSet<QString>(names.cbegin(), names.cend()).size(), names.size());
    }

    // The rows name what this build loads and draws with, and the engine's notices come with it.
    void componentsAreThisBuilds()
    {
        const QVariantList components = LegalNotices::components();
        QCOMPARE(components.size(), 2);
        // The order is part of the contract: theBundledLicence() takes the first row for the one
        // that shares the product's licence file.
        const QVariantMap mesh = components.at(0).toMap();
        const QVariantMap engine = components.at(1).toMap();
        QVERIFY(mesh.value(u"use"_s).toString().contains(u"Qt Quick shaders"_s));
        QVERIFY(engine.value(u"name"_s).toString().startsWith(u"Qt WebEngine"_s));
        QCOMPARE(engine.value(u"file"_s).toString(), LegalNotices::engineNotices());
    }
};

ORVO_TEST_MAIN(LegalNoticesTest)
#include "tst_legalnotices.moc"
