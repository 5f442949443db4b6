#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QUrl>

class QNetworkReply;
class QProgressDialog;
class SafeSaveFile;
class QWidget;

// Fetches one file over HTTP(S) into a folder, with a progress dialog. The
// body streams to a temporary file that replaces the target only when the
// transfer succeeded (no network error, a 2xx status, no more bytes than
// allowed, the announced size and SHA-256 when given, every byte on disk);
// anything else leaves the target as it was.
class DownLoad : public QObject
{
    Q_OBJECT
public:
    enum Failure {
        NoFailure = 0,
        TransferFailed,  // network error, error status, cut short
        DigestMismatch,  // the body is not the one the description names
        TooLarge,        // more bytes than allowed or announced
        Refused,         // an address (or a redirect to one) the update may not use
        NotWritten,      // the file could not be written whole (full disk)
    };
    Q_ENUM(Failure)

    // Redirects followed at most; a real update server needs one or two.
    static constexpr int MaxRedirects = 5;
    // How much of the body may wait in memory before it is written out.
    static constexpr qint64 ReadBuffer = 256 * 1024;

    explicit DownLoad(QObject *parent = nullptr);
    ~DownLoad() override;

    // Starts fetching `url` into `folder`/`fileName`; kind 1 is the update
    // description, 0 the package (they differ in the progress texts). The
    // body may not exceed `maxBytes`; a `size` of 0 or more must be met
    // exactly, and a non-empty `sha256Hex` must match. An address the update
    // may not use, a size over the limit or a target that cannot be written
    // starts nothing and returns false (`failure()` says why).
    bool load(const QString &url, QWidget *parent, int kind, const QString &folder, const QString &fileName,
              qint64 maxBytes, qint64 size = -1, const QByteArray &sha256Hex = QByteArray());
    // The file-name part of the current address.
    QString getFileName() const;
    QString targetPath() const { return target; }
    bool isRunning() const { return reply != nullptr; }
    Failure failure() const { return failedWith; }
    void setHint(int kind);

    // https always; plain http only for a transfer checked against a digest,
    // or for a server on this machine.
    static bool isAllowedAddress(const QUrl &url, bool hasDigest);
    // Whether a transfer at `from` may follow a redirect to `to`: the new
    // address must itself be allowed, and https never gives way to http.
    static bool isAllowedRedirect(const QUrl &from, const QUrl &to, bool hasDigest);

signals:
    void finish();
    void cancel();
    // The transfer ended without a usable file.
    void failed(DownLoad::Failure reason);

private slots:
    void httpReadyRead();
    void httpFinished();
    void httpMetaData();
    void updateDataReadProgress(qint64 bytesRead, qint64 totalBytes);
    void cancelDownload();

private:
    void startRequest(const QUrl &url);
    // Goes on to where a finished redirect leads, or says why not.
    Failure followRedirect(const QUrl &to);
    // Ends the running transfer as failed; httpFinished reports it.
    void stop(Failure reason);

    QNetworkAccessManager manager;
    QNetworkReply *reply = nullptr;
    QPointer<QProgressDialog> progress;
    SafeSaveFile *file = nullptr;
    QUrl url;
    // Where the transfer is now, after the redirects followed so far.
    QUrl current;
    int hops = 0;
    // The running request answered with a redirect: its body is dropped.
    bool redirecting = false;
    bool cancelled = false;
    QString target;
    QByteArray expected;
    QCryptographicHash hash{QCryptographicHash::Sha256};
    qint64 limit = 0;
    qint64 announced = -1;
    qint64 received = 0;
    Failure failedWith = NoFailure;
};
