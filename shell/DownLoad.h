#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QUrl>

class QNetworkReply;
class QProgressDialog;
class QSaveFile;
class QWidget;

// Fetches one file over HTTP(S) into a folder, with a progress dialog. The
// body goes to a temporary file that replaces the target only when the
// transfer succeeded (no network error, a 2xx status, and the SHA-256 when
// one is expected); anything else leaves the target as it was.
class DownLoad : public QObject
{
    Q_OBJECT
public:
    explicit DownLoad(QObject *parent = nullptr);
    ~DownLoad() override;

    // Starts fetching `url` into `folder`/`fileName`; kind 1 is the update
    // description, 0 the package (they differ in the progress texts). An
    // address the update may not use, or a target that cannot be written,
    // starts nothing and returns false.
    bool load(const QString &url, QWidget *parent, int kind, const QString &folder,
              const QString &fileName, const QByteArray &sha256Hex = QByteArray());
    // The file-name part of the current address.
    QString getFileName() const;
    QString targetPath() const { return target; }
    bool isRunning() const { return reply != nullptr; }
    void setHint(int kind);

    // https always; plain http only for a transfer checked against a digest,
    // or for a server on this machine.
    static bool isAllowedAddress(const QUrl &url, bool hasDigest);

signals:
    void finish();
    void cancel();
    // The transfer ended without a usable file (network error, error status,
    // digest mismatch when `mismatch`, or the file could not be written).
    void failed(bool mismatch);

private slots:
    void httpReadyRead();
    void httpFinished();
    void updateDataReadProgress(qint64 bytesRead, qint64 totalBytes);
    void cancelDownload();

private:
    void startRequest(const QUrl &url);

    QNetworkAccessManager manager;
    QNetworkReply *reply = nullptr;
    QPointer<QProgressDialog> progress;
    QSaveFile *file = nullptr;
    QUrl url;
    bool cancelled = false;
    QString target;
    QByteArray expected;
    QCryptographicHash hash{QCryptographicHash::Sha256};
};
