#include "shell/DownLoad.h"

#include <QDir>
#include <QHostAddress>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProgressDialog>
#include <QSaveFile>

DownLoad::DownLoad(QObject *parent)
    : QObject(parent)
{
}

DownLoad::~DownLoad()
{
    if (reply) {
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
    if (file)
        file->cancelWriting();
    delete file;
}

bool DownLoad::isAllowedAddress(const QUrl &u, bool hasDigest)
{
    if (!u.isValid() || u.host().isEmpty())
        return false;
    const QString scheme = u.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    if (scheme != QLatin1String("http"))
        return false;
    if (hasDigest)
        return true;
    const QHostAddress host(u.host());
    return u.host().compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0
           || (!host.isNull() && host.isLoopback());
}

QString DownLoad::getFileName() const
{
    const QString path = url.path();
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

bool DownLoad::load(const QString &address, QWidget *parent, int kind, const QString &folder,
                    const QString &fileName, const QByteArray &sha256Hex)
{
    if (reply)
        return false;
    url = QUrl(address);
    expected = sha256Hex.trimmed().toLower();
    if (!isAllowedAddress(url, !expected.isEmpty()))
        return false;
    QDir().mkpath(folder);
    target = QDir(folder).filePath(fileName);
    file = new QSaveFile(target);
    if (!file->open(QIODevice::WriteOnly)) {
        delete file;
        file = nullptr;
        return false;
    }
    hash.reset();
    startRequest(url);

    progress = new QProgressDialog(parent);
    setHint(kind);
    progress->show();
    connect(progress, &QProgressDialog::canceled, this, &DownLoad::cancelDownload);
    cancelled = false;
    return true;
}

void DownLoad::setHint(int kind)
{
    if (!progress)
        return;
    if (kind == 1) {
        progress->setWindowTitle(QStringLiteral("Search"));
        progress->setLabelText(QStringLiteral("Search Update File."));
    } else if (kind == 0) {
        progress->setWindowTitle(QStringLiteral("HTTP"));
        progress->setLabelText(QStringLiteral("Downloading %1.").arg(getFileName()));
    }
}

void DownLoad::startRequest(const QUrl &u)
{
    QNetworkRequest request(u);
    // A redirect may not leave https for http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    reply = manager.get(request);
    connect(reply, &QNetworkReply::finished, this, &DownLoad::httpFinished);
    connect(reply, &QNetworkReply::readyRead, this, &DownLoad::httpReadyRead);
    connect(reply, &QNetworkReply::downloadProgress, this, &DownLoad::updateDataReadProgress);
}

void DownLoad::httpReadyRead()
{
    if (!file || !reply)
        return;
    const QByteArray data = reply->readAll();
    hash.addData(data);
    file->write(data);
}

void DownLoad::updateDataReadProgress(qint64 bytesRead, qint64 totalBytes)
{
    if (!progress || cancelled)
        return;
    progress->setMaximum(int(totalBytes));
    progress->setValue(int(bytesRead));
}

void DownLoad::httpFinished()
{
    QNetworkReply *done = reply;
    reply = nullptr;
    if (progress)
        progress->hide();
    if (cancelled) {
        if (file)
            file->cancelWriting();
        delete file;
        file = nullptr;
        done->deleteLater();
        return;
    }
    if (file) {
        const QByteArray rest = done->readAll();
        hash.addData(rest);
        file->write(rest);
    }
    const int status = done->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    bool ok = done->error() == QNetworkReply::NoError && status >= 200 && status < 300;
    bool mismatch = false;
    if (ok && !expected.isEmpty() && hash.result().toHex() != expected) {
        ok = false;
        mismatch = true;
    }
    if (file) {
        if (ok)
            ok = file->commit();
        else
            file->cancelWriting();
    } else {
        ok = false;
    }
    delete file;
    file = nullptr;
    done->deleteLater();
    if (ok)
        emit finish();
    else
        emit failed(mismatch);
}

void DownLoad::cancelDownload()
{
    cancelled = true;
    if (reply)
        reply->abort();
    emit cancel();
}
