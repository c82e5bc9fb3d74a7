/*
 * Answers whether an Ed25519 signature holds for bytes in memory or for a file, and computes a
 * file's SHA-256. Both public checks end in verifyBytes, where the lengths are tested and OpenSSL
 * is called, and a failure at any step there comes out as a plain false. The functions share no
 * state: the caller passes the key in.
 */
#include "CChromium/EngineSignature.h"

#include <QCryptographicHash>
#include <QFile>

#include <openssl/evp.h>

#include <memory>

namespace EngineSignature {

namespace {

constexpr qsizetype kKeyBytes = 32;
constexpr qsizetype kSignatureBytes = 64;
constexpr qint64 kChunk = 1024 * 1024;

// The length checks come first because OpenSSL is handed kKeyBytes whatever the array really
// holds. The smart pointers free the key and the context on each early return.
bool verifyBytes(const QByteArray &publicKey, const uchar *message, size_t length, const QByteArray &signature)
{
    if (publicKey.size() != kKeyBytes || signature.size() != kSignatureBytes)
        return false;
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                    reinterpret_cast<const uchar *>(publicKey.constData()), kKeyBytes),
        &EVP_PKEY_free);
    if (!key)
        return false;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    // The digest argument is null because Ed25519 hashes the message itself; naming a digest here
    // would make the call fail.
    if (!context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    return EVP_DigestVerify(context.get(), reinterpret_cast<const uchar *>(signature.constData()),
                            size_t(signature.size()), message, length)
        == 1;
}

} // namespace

bool verify(const QByteArray &publicKey, const QByteArray &message, const QByteArray &signature)
{
    return verifyBytes(publicKey, reinterpret_cast<const uchar *>(message.constData()), size_t(message.size()),
                       signature);
}

bool verifyFile(const QByteArray &publicKey, const QString &path, const QByteArray &signature)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = file.size();
    // An empty file cannot be mapped, so its signature is checked over an empty message instead.
    if (size == 0)
        return verify(publicKey, QByteArray(), signature);
    const uchar *bytes = file.map(0, size);
    if (!bytes)
        return false;
    // The result is kept before unmapping, since bytes is unreadable afterwards.
    const bool valid = verifyBytes(publicKey, bytes, size_t(size), signature);
    file.unmap(const_cast<uchar *>(bytes));
    return valid;
}

std::optional<QByteArray> sha256Hex(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QByteArray chunk(kChunk, Qt::Uninitialized);
    for (;;) {
        const qint64 read = file.read(chunk.data(), kChunk);
        if (read < 0)
            return std::nullopt;
        if (read == 0)
            break;
        // Only the bytes just read are hashed, because the rest of the uninitialized buffer holds
        // leftovers.
        hash.addData(QByteArrayView(chunk.constData(), read));
    }
    return hash.result().toHex();
}

QByteArray buildPublicKey()
{
#ifdef ORVO_ENGINE_UPDATE_KEY
    return QByteArray::fromBase64(QByteArrayLiteral(ORVO_ENGINE_UPDATE_KEY));
#else
    return {};
#endif
}

} // namespace EngineSignature
