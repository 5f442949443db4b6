/*
 * Makes, recognises and checks the password field of a document. makeDigest() and verify() both go
 * through derive(), so the salt and iteration count kept in a field are enough to compute its
 * digest again from the entered text. parse() alone decides whether a field is well formed, and
 * isDigest(), isDamaged() and verify() rely on its answer.
 */
#include "document/DocumentPassword.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

namespace {

// Ends in '$', so that the text after it splits into exactly three parts.
const QString kPrefix = QStringLiteral("$pbkdf2-sha256$");
// A stored field is outside input. Only the form written here is accepted,
// with room for ten times today's work, so a crafted file cannot make each
// attempt take seconds.
constexpr int kMaxIterations = 10 * DocumentPassword::DefaultIterations;
constexpr int kSaltBytes = 16;
constexpr int kDigestBytes = 32;

struct Parsed
{
    int iterations = 0;
    QByteArray salt;
    QByteArray digest;
};

// Writes to `out` only after every check has passed; on false it is left as it was.
bool parse(const QString &stored, Parsed &out)
{
    if (!stored.startsWith(kPrefix))
        return false;
    const QStringList parts = stored.mid(kPrefix.size()).split(QLatin1Char('$'));
    if (parts.size() != 3)
        return false;
    bool ok = false;
    const int iterations = parts.at(0).toInt(&ok);
    if (!ok || iterations < 1 || iterations > kMaxIterations)
        return false;
    const auto salt = QByteArray::fromBase64Encoding(parts.at(1).toLatin1(),
                                                     QByteArray::AbortOnBase64DecodingErrors);
    const auto digest = QByteArray::fromBase64Encoding(parts.at(2).toLatin1(),
                                                       QByteArray::AbortOnBase64DecodingErrors);
    // The sizes are exact: 16 and 32 bytes, which makeDigest() writes as 24 and 44 base64
    // characters.
    if (!salt || !digest || salt.decoded.size() != kSaltBytes || digest.decoded.size() != kDigestBytes)
        return false;
    out.iterations = iterations;
    out.salt = salt.decoded;
    out.digest = digest.decoded;
    return true;
}

bool constantTimeEqual(const QByteArray &a, const QByteArray &b)
{
    // The loop runs over the longer text whatever the contents, so the time
    // taken tells nothing about where the texts differ.
    const qsizetype n = qMax(a.size(), b.size());
    // Unequal sizes must count by themselves: the loop pads the shorter text with 0, so "ab" and
    // "ab" plus a zero byte would otherwise compare equal.
    unsigned char diff = (a.size() == b.size()) ? 0 : 1;
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned char x = i < a.size() ? uchar(a.at(i)) : 0;
        const unsigned char y = i < b.size() ? uchar(b.at(i)) : 0;
        diff |= uchar(x ^ y);
    }
    return diff == 0;
}

QByteArray derive(const QString &clear, const QByteArray &salt, int iterations, int length)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, clear.toUtf8(), salt,
                                              iterations, quint64(length));
}

} // namespace

namespace DocumentPassword {

// `iterations` must lie between 1 and kMaxIterations (1,000,000), or parse() refuses the field
// made here.
QString makeDigest(const QString &clear, int iterations)
{
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    for (int i = 0; i < kSaltBytes; ++i)
        salt[i] = char(QRandomGenerator::system()->bounded(256));
    const QByteArray digest = derive(clear, salt, iterations, kDigestBytes);
    return kPrefix + QString::number(iterations) + QLatin1Char('$')
        + QString::fromLatin1(salt.toBase64()) + QLatin1Char('$')
        + QString::fromLatin1(digest.toBase64());
}

bool isDigest(const QString &stored)
{
    Parsed parsed;
    return parse(stored, parsed);
}

bool isDamaged(const QString &stored)
{
    return stored.startsWith(kPrefix) && !isDigest(stored);
}

bool verify(const QString &entered, const QString &stored)
{
    if (stored.isEmpty())
        return true;
    // Must come before the clear comparison below, where a damaged field would be opened by
    // entering its own text.
    if (isDamaged(stored))
        return false;
    Parsed parsed;
    if (parse(stored, parsed)) {
        const QByteArray digest = derive(entered, parsed.salt, parsed.iterations, kDigestBytes);
        return constantTimeEqual(digest, parsed.digest);
    }
    // Only a field without the prefix gets here, so it is compared as clear text.
    return constantTimeEqual(entered.toUtf8(), stored.toUtf8());
}

} // namespace DocumentPassword
