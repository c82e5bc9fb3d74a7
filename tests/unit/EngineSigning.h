/*
 * Generates an Ed25519 key pair in memory and signs a folder of the fake engine with it: the
 * files' SHA-256 hashes go into a JSON manifest, and the signature over the manifest's bytes is
 * written beside it. installFake shows the order needed: the library and the plist go in first and
 * signFolder comes last, since a file changed afterwards no longer matches its hash. The key lives
 * only in its Key object; the other functions work on the disk or build bytes.
 */
#pragma once

// A maker's signing key for tests, and installations of the fake engine signed with it.

#include "CChromium/EngineManifest.h"
#include "CChromium/EngineSignature.h"

#include <ORVOChromium.h>

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>

namespace EngineSigning {

class Key
{
public:
    Key()
    {
        std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> context(EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr),
                                                                            &EVP_PKEY_CTX_free);
        // A null pointer has EVP_PKEY_keygen allocate the key itself; m_key then owns it and frees
        // it.
        EVP_PKEY *key = nullptr;
        EVP_PKEY_keygen_init(context.get());
        EVP_PKEY_keygen(context.get(), &key);
        m_key.reset(key);
    }

    QByteArray publicKey() const
    {
        QByteArray raw(32, Qt::Uninitialized);
        // Goes in as the buffer's capacity and comes out as the bytes written; a raw Ed25519
        // public key is 32 bytes.
        size_t length = 32;
        EVP_PKEY_get_raw_public_key(m_key.get(), reinterpret_cast<unsigned char *>(raw.data()), &length);
        return raw;
    }

    // The private key as a maker keeps it, for tools that sign with it.
    QByteArray privatePem() const
    {
        std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), &BIO_free);
        PEM_write_bio_PrivateKey(bio.get(), m_key.get(), nullptr, nullptr, 0, nullptr, nullptr);
        char *data = nullptr;
        // data points into the bio's own memory, so the bytes are copied out before the bio is
        // freed on return.
        const long length = BIO_get_mem_data(bio.get(), &data);
        return QByteArray(data, length);
    }

    QByteArray sign(const QByteArray &message) const
    {
        std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
        // No digest is named because Ed25519 does its own hashing; it also takes the whole message
        // in one call, with no update steps.
        EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, m_key.get());
        QByteArray signature(64, Qt::Uninitialized);
        size_t length = 64;
        EVP_DigestSign(context.get(), reinterpret_cast<unsigned char *>(signature.data()), &length,
                       reinterpret_cast<const unsigned char *>(message.constData()), size_t(message.size()));
        return signature;
    }

private:
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> m_key{nullptr, &EVP_PKEY_free};
};

// A file that can't be opened gives the same empty array as an empty file.
inline QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

inline QByteArray plist(int build, const QString &version, const QString &architecture = QString(), int abi = ORVOChromiumABI,
                        const QString &qt = QStringLiteral(QT_VERSION_STR))
{
    // Only a null architecture means this build's own; an empty but non-null one is written as
    // given.
    const QString arch = architecture.isNull() ? QSysInfo::buildCpuArchitecture() : architecture;
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                          "<key>ABI</key><integer>%1</integer><key>Architecture</key><string>%2</string>"
                          "<key>Build</key><integer>%3</integer><key>Version</key><string>%4</string>"
                          "<key>QtVersion</key><string>%5</string></dict></plist>")
        .arg(abi)
        .arg(arch)
        .arg(build)
        .arg(version, qt)
        .toUtf8();
}

// Signs the folder's files into its manifest.
inline void signFolder(const QString &frameworks, const Key &key)
{
    QJsonObject files;
    QDirIterator it(frameworks, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Cuts the folder and one slash, so "/e/7/Frameworks/a.so" becomes "a.so"; the folder is
        // expected without a trailing slash.
        const QString relative = path.mid(frameworks.size() + 1);
        // The manifest can't hold its own hash, and skipping both files lets a folder be signed
        // again.
        if (relative == EngineManifest::manifestName || relative == EngineManifest::signatureName)
            continue;
        files.insert(relative, QString::fromLatin1(QCryptographicHash::hash(readAll(path), QCryptographicHash::Sha256).toHex()));
    }
    // Serialized once, so that the bytes signed are exactly the bytes written.
    const QByteArray manifest = QJsonDocument(QJsonObject{{QStringLiteral("files"), files}}).toJson();
    write(frameworks + '/' + EngineManifest::manifestName, manifest);
    write(frameworks + '/' + EngineManifest::signatureName, key.sign(manifest));
}

// The fake engine as installed build `build` of an engines folder, signed with the key.
inline QString installFake(const QString &enginesDir, int build, const Key &key, const QString &version = QStringLiteral("fake"))
{
    const QString frameworks = enginesDir + '/' + QString::number(build) + QStringLiteral("/Frameworks");
    QDir().mkpath(frameworks);
    // QFile::copy doesn't overwrite: installing the same build again keeps the library there,
    // while the plist and the signature are made anew.
    QFile::copy(QStringLiteral(ORVO_FAKE_FRAMEWORKS "/libWebdeck.so"), frameworks + QStringLiteral("/libWebdeck.so"));
    write(frameworks + QStringLiteral("/ExplorerRuntime.plist"), plist(build, version));
    signFolder(frameworks, key);
    return frameworks;
}

} // namespace EngineSigning
