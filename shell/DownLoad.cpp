#include "shell/DownLoad.h"

#include "services/CMultiLanguage.h"
#include "services/SafeSaveFile.h"

#include <QDir>
#include <QHostAddress>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QLabel>
#include <QProgressDialog>

#include <climits>

namespace {

QString hintText(const char *key)
{
    return gLanguage ? gLanguage->getLangStr(QStringLiteral("UpdateHint"), QString::fromLatin1(key),
                                             QStringLiteral("???"))
                     : QStringLiteral("???");
}

} // namespace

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

bool DownLoad::isAllowedRedirect(const QUrl &from, const QUrl &to, bool hasDigest)
{
    const QUrl next = from.resolved(to);
    if (from.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0
        && next.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0)
        return false;
    return isAllowedAddress(next, hasDigest);
}

QString DownLoad::getFileName() const
{
    const QString path = url.path();
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

bool DownLoad::load(const QString &address, QWidget *parent, int kind, const QString &folder,
                    const QString &fileName, qint64 maxBytes, qint64 size, const QByteArray &sha256Hex)
{
    if (reply)
        return false;
    url = QUrl(address);
    current = url;
    expected = sha256Hex.trimmed().toLower();
    limit = maxBytes;
    announced = size;
    received = 0;
    failedWith = NoFailure;
    if (!isAllowedAddress(url, !expected.isEmpty())) {
        failedWith = Refused;
        return false;
    }
    if (announced > limit) {
        failedWith = TooLarge;
        return false;
    }
    QDir().mkpath(folder);
    target = QDir(folder).filePath(fileName);
    file = new SafeSaveFile(target);
    // Unbuffered, so that a full disk shows at the write that hit it and the
    // transfer stops there instead of running on to the end.
    if (!file->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        delete file;
        file = nullptr;
        failedWith = NotWritten;
        return false;
    }
    hash.reset();
    cancelled = false;
    hops = 0;
    startRequest(url);

    progress = new QProgressDialog(parent);
    // The hint names the file being fetched: shown as plain text.
    auto *label = new QLabel(progress);
    label->setTextFormat(Qt::PlainText);
    progress->setLabel(label);
    progress->setCancelButtonText(hintText("cancel"));
    setHint(kind);
    progress->show();
    connect(progress, &QProgressDialog::canceled, this, &DownLoad::cancelDownload);
    return true;
}

void DownLoad::setHint(int kind)
{
    if (!progress)
        return;
    if (kind == 1) {
        progress->setWindowTitle(hintText("searchtitle"));
        progress->setLabelText(hintText("searching"));
    } else if (kind == 0) {
        progress->setWindowTitle(hintText("downloadtitle"));
        const QString label = hintText("downloading");
        progress->setLabelText(label.contains(QLatin1String("%1")) ? label.arg(getFileName()) : label);
    }
}

void DownLoad::startRequest(const QUrl &u)
{
    QNetworkRequest request(u);
    // Redirects are followed here, one request per hop, so that every
    // address is checked before anything is asked of it.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    redirecting = false;
    reply = manager.get(request);
    // Without a bound the network thread reads as fast as the server sends
    // and the body piles up in memory faster than it reaches the disk.
    reply->setReadBufferSize(ReadBuffer);
    connect(reply, &QNetworkReply::finished, this, &DownLoad::httpFinished);
    connect(reply, &QNetworkReply::readyRead, this, &DownLoad::httpReadyRead);
    connect(reply, &QNetworkReply::metaDataChanged, this, &DownLoad::httpMetaData);
    connect(reply, &QNetworkReply::downloadProgress, this, &DownLoad::updateDataReadProgress);
}

void DownLoad::stop(Failure reason)
{
    if (failedWith == NoFailure)
        failedWith = reason;
    if (reply)
        reply->abort();
}

DownLoad::Failure DownLoad::followRedirect(const QUrl &to)
{
    if (++hops > MaxRedirects)
        return TransferFailed;
    if (!isAllowedRedirect(current, to, !expected.isEmpty()))
        return Refused;
    current = current.resolved(to);
    startRequest(current);
    return NoFailure;
}

void DownLoad::httpMetaData()
{
    if (!reply || failedWith != NoFailure)
        return;
    const QVariant statusValue = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!statusValue.isValid())
        return;
    const int status = statusValue.toInt();
    // Interim answers say nothing yet. A redirect's own body is of no use;
    // where it leads is checked when it has finished.
    if (status < 200)
        return;
    if (status >= 300 && status < 400) {
        redirecting = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).isValid();
        if (redirecting)
            return;
    }
    if (status >= 400) {
        // The body of an error page is of no use: do not wait for it. The
        // reply is still reporting its answer here, so it is stopped once
        // that is done.
        failedWith = TransferFailed;
        const QPointer<QNetworkReply> running(reply);
        QMetaObject::invokeMethod(
            this,
            [running] {
                if (running)
                    running->abort();
            },
            Qt::QueuedConnection);
        return;
    }
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    if (!length.isValid())
        return;
    const qint64 declared = length.toLongLong();
    if (declared > limit || (announced >= 0 && declared > announced))
        stop(TooLarge);
    else if (announced >= 0 && declared < announced)
        stop(TransferFailed);
}

void DownLoad::httpReadyRead()
{
    if (!file || !reply || failedWith != NoFailure)
        return;
    if (redirecting) {
        reply->readAll();
        return;
    }
    // The read buffer bounds what one call takes.
    const QByteArray data = reply->readAll();
    if (data.isEmpty())
        return;
    received += data.size();
    if (received > limit || (announced >= 0 && received > announced)) {
        stop(TooLarge);
        return;
    }
    hash.addData(data);
    if (file->write(data) != data.size() || !file->allWritten())
        stop(NotWritten);
}

void DownLoad::updateDataReadProgress(qint64 bytesRead, qint64 totalBytes)
{
    if (!progress || cancelled || failedWith != NoFailure)
        return;
    if (totalBytes > INT_MAX || bytesRead > INT_MAX) {
        // Kibibytes keep a large package within the bar's range.
        totalBytes = totalBytes < 0 ? totalBytes : totalBytes / 1024;
        bytesRead /= 1024;
    }
    progress->setMaximum(int(qMin<qint64>(totalBytes, INT_MAX)));
    progress->setValue(int(qMin<qint64>(bytesRead, INT_MAX)));
}

void DownLoad::httpFinished()
{
    QNetworkReply *done = reply;
    if (!done)
        return;
    if (!cancelled)
        httpReadyRead();
    reply = nullptr;
    done->disconnect(this);
    done->deleteLater();
    Failure reason = failedWith;
    if (!cancelled && reason == NoFailure && redirecting && done->error() == QNetworkReply::NoError) {
        reason = followRedirect(done->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl());
        if (reason == NoFailure)
            return;
    }
    if (progress) {
        // reset() also stops the dialog's own show timer: a hidden progress
        // dialog would otherwise pop up again over the result a few seconds
        // later.
        progress->disconnect(this);
        progress->reset();
        progress->hide();
    }
    if (cancelled) {
        if (file)
            file->cancelWriting();
        delete file;
        file = nullptr;
        return;
    }
    if (reason == NoFailure) {
        const int status = done->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (done->error() != QNetworkReply::NoError || status < 200 || status >= 300)
            reason = TransferFailed;
        else if (announced >= 0 && received != announced)
            reason = TransferFailed;
        else if (!expected.isEmpty() && hash.result().toHex() != expected)
            reason = DigestMismatch;
    }
    if (!file) {
        reason = NotWritten;
    } else if (reason == NoFailure) {
        if (!file->commitChecked())
            reason = NotWritten;
    } else {
        file->cancelWriting();
    }
    delete file;
    file = nullptr;
    failedWith = reason;
    if (reason == NoFailure)
        emit finish();
    else
        emit failed(reason);
}

void DownLoad::cancelDownload()
{
    if (!reply)
        return;
    cancelled = true;
    reply->abort();
    emit cancel();
}
