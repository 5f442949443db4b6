#include "classroom/CProcessBtn.h"

#include "services/CMultiLanguage.h"
#include "services/OSInfo.h"

#include <QDesktopServices>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QPixmap>
#include <QSettings>
#include <QUrl>

std::function<void(const QString &)> CProcessBtn::opener;

CProcessBtn::CProcessBtn(QWidget *parent, const QString &value) : QToolButton(parent), m_value(value)
{
    setAutoRaise(true);
    setAutoExclusive(true);
    setIconSize(QSize(33, 33));
    if (!value.isNull()) {
        const QPixmap picture(iconOf(value));
        if (!picture.isNull())
            setIcon(QIcon(picture));
        else
            setIcon(QFileIconProvider().icon(QFileInfo(programOf(value))));
    }
    connect(this, &QToolButton::clicked, this, &CProcessBtn::on_BtnClick);
}

QString CProcessBtn::programOf(const QString &value)
{
    return value.split(QLatin1Char(',')).value(0);
}

QString CProcessBtn::iconOf(const QString &value)
{
    return value.split(QLatin1Char(',')).value(1);
}

QString CProcessBtn::programGroup()
{
    if (OSInfo::isLinux())
        return QStringLiteral("frmCustomProcedure_Linux");
    if (OSInfo::isMac())
        return QStringLiteral("frmCustomProcedure_Mac");
    return QStringLiteral("frmCustomProcedure_Win");
}

QList<QString> CProcessBtn::readEntries()
{
    QSettings settings(CMultiLanguage::applicationFolder() + QStringLiteral("/SystemSetting.cof"), QSettings::IniFormat);
    settings.beginGroup(programGroup());
    const int count = int(settings.childKeys().size());
    QList<QString> entries;
    for (int i = 0; i < count; ++i) {
        const QString key = QStringLiteral("customprocedure%1").arg(i);
        if (!settings.contains(key)) {
            entries << QString();
            continue;
        }
        // Written by hand without quotes, "path,icon" reads as a list.
        const QVariant v = settings.value(key);
        entries << (v.userType() == QMetaType::QStringList ? v.toStringList().join(QLatin1Char(','))
                                                           : v.toString());
    }
    return entries;
}

void CProcessBtn::on_BtnClick()
{
    if (m_value.isNull())
        return;
    const QString path = programOf(m_value);
    if (opener)
        opener(path);
    else
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
