#pragma once

#include <QString>

// The document password is never kept or stored in the clear. The password
// field of a document holds "$pbkdf2-sha256$<iterations>$<salt>$<digest>"
// (salt and digest in base64). A field in any other form is the clear
// password of an older document; it still opens, compared in constant time.
namespace DocumentPassword {

constexpr int DefaultIterations = 100000;

// A new salted digest of the clear text.
QString makeDigest(const QString &clear, int iterations = DefaultIterations);

// Whether the text is a digest field in the form makeDigest() writes.
bool isDigest(const QString &stored);
// A field that claims to be a digest but is not in that form: the file is
// damaged (or crafted), and no password opens it.
bool isDamaged(const QString &stored);

// Whether the entered text matches the stored field (digest or legacy clear
// text). An empty stored field matches anything: the document is open.
bool verify(const QString &entered, const QString &stored);

} // namespace DocumentPassword
