#include "settings/CSysSetting.h"

#include "engine/CEngineWindowHost.h"
#include "engine/Globals.h"
#include "engine/UdpRece.h"
#include "services/BootStartForLinux.h"
#include "services/CMessageBox.h"
#include "services/CMultiLanguage.h"
#include "services/TkbSystemConfig.h"
#include "ui/CMainWindowLink.h"
#include "ui/CUIManageBase.h"
#include "settings/CustomInterface.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFontDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const char kSection[] = "frmSystemSetup";
} // namespace

std::function<void(QWidget *, const QString &, const QString &)> CSysSetting::warn =
    [](QWidget *, const QString &title, const QString &text) {
        CMessageBox box;
        box.warningMessageBox(title, text);
    };

std::function<QString(QWidget *, bool)> CSysSetting::chooseProfile = [](QWidget *parent, bool save) {
    const QString filter = QStringLiteral("cof File (*.cof)");
    if (save) {
        const QString name = QDir::homePath() + QLatin1Char('/')
            + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss")) + QStringLiteral(".cof");
        QString path = QFileDialog::getSaveFileName(parent, QString(), name, filter);
        if (!path.isEmpty() && !path.endsWith(QStringLiteral(".cof")))
            path += QStringLiteral(".cof");
        return path;
    }
    return QFileDialog::getOpenFileName(parent, QString(), QDir::homePath(), filter);
};

std::function<QColor(QWidget *, const QColor &)> CSysSetting::chooseColor =
    [](QWidget *parent, const QColor &initial) { return QColorDialog::getColor(initial, parent); };

std::function<QFont(QWidget *, const QFont &, bool *)> CSysSetting::chooseFont =
    [](QWidget *parent, const QFont &initial, bool *ok) { return QFontDialog::getFont(ok, initial, parent); };


void fillColorList(QComboBox *combo)
{
    for (const QString &name : QColor::colorNames()) {
        QPixmap swatch(32, 32);
        swatch.fill(QColor(name));
        combo->addItem(QIcon(swatch), name, QColor(name));
    }
}

void selectColor(QComboBox *combo, const QString &value)
{
    int at = combo->findText(value, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (at < 0 && !value.isEmpty()) {
        QPixmap swatch(32, 32);
        swatch.fill(QColor(value).isValid() ? QColor(value) : QColor(Qt::transparent));
        combo->addItem(QIcon(swatch), value, QColor(value));
        at = combo->count() - 1;
    }
    combo->setCurrentIndex(at);
}

CSysSetting::CSysSetting(QWidget *parent)
    : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
    setObjectName(QStringLiteral("CSysSetting"));
    settingFilePath = TkbSystemConfig::settingsFilePath();
    currentFilePath = settingFilePath;

    auto *outer = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    outer->addLayout(top, 1);
    auto *groupBox = new QGroupBox(this);
    groupBox->setObjectName(QStringLiteral("groupBox"));
    auto *left = new QVBoxLayout(groupBox);
    auto makeSelector = [&](const char *name, void (CSysSetting::*slot)()) {
        auto *b = new QToolButton(groupBox);
        b->setObjectName(QString::fromLatin1(name));
        b->setCheckable(true);
        b->setAutoExclusive(true);
        b->setText(text(QString::fromLatin1(name)));
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        b->setMinimumHeight(30);
        connect(b, &QToolButton::clicked, this, slot);
        left->addWidget(b);
        return b;
    };
    lblMappingTools = makeSelector("lblMappingTools", &CSysSetting::on_lblMappingTools_clicked);
    lblCustomInterface = makeSelector("lblCustomInterface", &CSysSetting::on_lblCustomInterface_clicked);
    lblCustomProcedures = makeSelector("lblCustomProcedures", &CSysSetting::on_lblCustomProcedures_clicked);
    lblOtherSetting = makeSelector("lblOtherSetting", &CSysSetting::on_lblOtherSetting_clicked);
    left->addStretch();
    auto addLeftButton = [&](const char *name, const char *key, void (CSysSetting::*slot)()) {
        auto *b = new QPushButton(text(QString::fromLatin1(key)), groupBox);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        left->addWidget(b);
        return b;
    };
    btnImportProfiles = addLeftButton("btnImportProfiles", "btnImportProfiles",
                                      &CSysSetting::on_btnImportProfiles_clicked);
    btnExportProfiles = addLeftButton("btnExportProfiles", "btnExportProfile",
                                      &CSysSetting::on_btnExportProfiles_clicked);
    btnResumptionGameSet = addLeftButton("btnResumptionGameSet", "btnResumptionGameSet",
                                         &CSysSetting::on_btnResumptionGameSet_clicked);
    groupBox->setFixedWidth(191);
    top->addWidget(groupBox);

    stackedWidget = new QStackedWidget(this);
    stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
    stackedWidget->addWidget(buildToolsPage());
    stackedWidget->addWidget(buildInterfacePage());
    stackedWidget->addWidget(buildProgramsPage());
    stackedWidget->addWidget(buildOtherPage());
    top->addWidget(stackedWidget, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *cancel = new QPushButton(text(QStringLiteral("btnCancel")), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    cancel->setAutoDefault(false);
    auto *ok = new QPushButton(text(QStringLiteral("btnOK")), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &CSysSetting::on_btnOK_clicked);
    connect(cancel, &QPushButton::clicked, this, &CSysSetting::on_btnCancel_clicked);
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    outer->addLayout(buttons);

    systemConfig = new TkbSystemConfig;
    readButtonList(1);
    readButtonList(2);
    readButtonList(3);
    readMainTool();
    readAllSetting();
    showPage(lblMappingTools, 0);
    setWindowTitle(text(QStringLiteral("Caption")));
    if (gLanguage)
        gLanguage->SetFont(this);
    resize(900, 560);
}

CSysSetting::~CSysSetting()
{
    delete systemConfig;
}

QString CSysSetting::text(const QString &key) const
{
    return hint(QString::fromLatin1(kSection), key);
}

QString CSysSetting::hint(const QString &section, const QString &key) const
{
    const QString missing = QStringLiteral("???");
    return gLanguage ? gLanguage->getLangStr(section, key, missing) : missing;
}

QWidget *CSysSetting::buildOtherPage()
{
    auto *page5 = new QWidget;
    page5->setObjectName(QStringLiteral("page_5"));
    auto *otherLayout = new QVBoxLayout(page5);
    auto *bkBox = new QGroupBox(text(QStringLiteral("grpBackgroundSeting")), page5);
    bkBox->setObjectName(QStringLiteral("OTGroupBox_1"));
    auto *bkForm = new QFormLayout(bkBox);
    OTComboBox_1 = new QComboBox(bkBox);
    OTComboBox_1->setObjectName(QStringLiteral("OTComboBox_1"));
    fillColorList(OTComboBox_1);
    bkForm->addRow(text(QStringLiteral("lblWritingBackgroundColor")), OTComboBox_1);
    auto *pictureRow = new QHBoxLayout;
    OTLineEdit = new QLineEdit(bkBox);
    OTLineEdit->setObjectName(QStringLiteral("OTLineEdit"));
    auto *chooser = new QToolButton(bkBox);
    chooser->setObjectName(QStringLiteral("OTToolButton"));
    chooser->setText(QStringLiteral("..."));
    connect(chooser, &QToolButton::clicked, this, &CSysSetting::on_OTToolButton_clicked);
    pictureRow->addWidget(OTLineEdit, 1);
    pictureRow->addWidget(chooser);
    bkForm->addRow(text(QStringLiteral("lblWritingBackgroundPicture")), pictureRow);
    otherLayout->addWidget(bkBox);

    auto *symbolBox = new QGroupBox(text(QStringLiteral("grpGraphicSeting")), page5);
    symbolBox->setObjectName(QStringLiteral("OTGroupBox_2"));
    auto *symbolForm = new QFormLayout(symbolBox);
    OTComboBox_2 = new QComboBox(symbolBox);
    OTComboBox_2->setObjectName(QStringLiteral("OTComboBox_2"));
    fillColorList(OTComboBox_2);
    OTComboBox_3 = new QComboBox(symbolBox);
    OTComboBox_3->setObjectName(QStringLiteral("OTComboBox_3"));
    fillColorList(OTComboBox_3);
    symbolForm->addRow(text(QStringLiteral("lblGraphicBorderColor")), OTComboBox_2);
    symbolForm->addRow(text(QStringLiteral("lblFilledWithColorGraphics")), OTComboBox_3);
    otherLayout->addWidget(symbolBox);

    auto *langBox = new QGroupBox(text(QStringLiteral("grpLanguage")), page5);
    langBox->setObjectName(QStringLiteral("OTGroupBox_3"));
    auto *langLayout = new QHBoxLayout(langBox);
    auto makeRadio = [&](const char *name, const QString &caption) {
        auto *r = new QRadioButton(caption, langBox);
        r->setObjectName(QString::fromLatin1(name));
        // Each language names itself, whatever language is in use.
        r->setWhatsThis(QStringLiteral("-1"));
        langLayout->addWidget(r);
        return r;
    };
    OTRadioButton_1 = makeRadio("OTRadioButton_1", QStringLiteral("English"));
    OTRadioButton_2 = makeRadio("OTRadioButton_2", QStringLiteral("简体中文"));
    OTRadioButton_3 = makeRadio("OTRadioButton_3", QStringLiteral("繁體中文"));
    otherLayout->addWidget(langBox);

    auto *otherBox = new QGroupBox(text(QStringLiteral("grpOtherSeting")), page5);
    otherBox->setObjectName(QStringLiteral("OTGroupBox_4"));
    auto *otherBoxLayout = new QVBoxLayout(otherBox);
    auto makeCheck = [&](const char *name, const char *key) {
        auto *c = new QCheckBox(text(QString::fromLatin1(key)), otherBox);
        c->setObjectName(QString::fromLatin1(name));
        otherBoxLayout->addWidget(c);
        return c;
    };
    OTCheckBox_1 = makeCheck("OTCheckBox_1", "chkScreenKeyboard");
    OTCheckBox_2 = makeCheck("OTCheckBox_2", "chkTranslucent");
    OTCheckBox_3 = makeCheck("OTCheckBox_3", "chkStartUpOperation");
    OTCheckBox_4 = makeCheck("OTCheckBox_4", "chkFoundNewVersion");
    otherLayout->addWidget(otherBox);
    otherLayout->addStretch();
    return page5;
}

int CSysSetting::ReceiveMessage(int code, int, int)
{
    if (code != 13)
        return 0;
    return exec();
}

void CSysSetting::readAllSetting()
{
    systemConfig->ReadFromIniFile(currentFilePath);
    if (systemConfig->UsePenSetStyle)
        on_rbLastUseValue_clicked();
    else
        on_rbAlwaysValue_clicked();
    CPStackedWidget->setCurrentIndex(systemConfig->userCustomerFlag ? 0 : 1);
    readMappingTool();
    readCustomProcedures();
    readOtherSetting();
}

void CSysSetting::readOtherSetting()
{
    selectColor(OTComboBox_1, systemConfig->BKColor);
    OTLineEdit->setText(systemConfig->BKBmpFilePath);
    const int lang = gLanguage ? gLanguage->getLangID() : 1033;
    (lang == 2052 ? OTRadioButton_2 : lang == 1028 ? OTRadioButton_3 : OTRadioButton_1)->setChecked(true);
    OTCheckBox_1->setChecked(systemConfig->AutoShowKeyBord);
    OTCheckBox_2->setChecked(systemConfig->MainToolAlpha);
    OTCheckBox_3->setChecked(systemConfig->AutoRun);
    OTCheckBox_4->setChecked(systemConfig->CheckUpDate);
}

void CSysSetting::setOther()
{
    systemConfig->userCustomerFlag = CPRadioButton_1->isChecked();
    systemConfig->BKBmpFilePath = OTLineEdit->text();
    systemConfig->BKColor = OTComboBox_1->currentText();
    systemConfig->UsePenSetStyle = rbLastUseValue->isChecked();
    if (OTRadioButton_1->isChecked())
        systemConfig->LanguageID = 1033;
    else if (OTRadioButton_2->isChecked())
        systemConfig->LanguageID = 2052;
    else if (OTRadioButton_3->isChecked())
        systemConfig->LanguageID = 1028;
    systemConfig->AutoShowKeyBord = OTCheckBox_1->isChecked();
    systemConfig->MainToolAlpha = OTCheckBox_2->isChecked();
    systemConfig->AutoRun = OTCheckBox_3->isChecked();
    systemConfig->CheckUpDate = OTCheckBox_4->isChecked();
    // The floating bar shows the chosen transparency at once.
    if (gUIManage)
        gUIManage->ReceiveMessage(2, 65, OTCheckBox_2->isChecked() ? 1 : 0, 0);
}

void CSysSetting::multiLanguage()
{
    int id = 0;
    if (OTRadioButton_1->isChecked())
        id = 1033;
    else if (OTRadioButton_2->isChecked())
        id = 2052;
    else if (OTRadioButton_3->isChecked())
        id = 1028;
    if (id == 0 || !gLanguage || gLanguage->getLangID() == id)
        return;
    gLanguage->setLangID(id);
    languageChanged = true;
}

bool CSysSetting::writeAllTo(const QString &path)
{
    const QString saved = currentFilePath;
    currentFilePath = path;
    writeButtonList(1);
    writeButtonList(2);
    writeButtonList(3);
    writeMainTool();
    writeCPTableWidget();
    writeCustomProcessTool();
    writeMappingTool();
    setOther();
    const bool ok = systemConfig->WriteToIniFile(path);
    currentFilePath = saved;
    if (ok)
        return true;
    warn(this, text(QStringLiteral("WriteFailTitle")),
         text(QStringLiteral("WriteFailText"))
             + QLatin1Char('\n') + QDir::toNativeSeparators(path));
    return false;
}

void CSysSetting::showPage(QToolButton *selector, int index)
{
    selector->setChecked(true);
    stackedWidget->setCurrentIndex(index);
}

void CSysSetting::on_lblMappingTools_clicked() { showPage(lblMappingTools, 0); }
void CSysSetting::on_lblCustomInterface_clicked() { showPage(lblCustomInterface, 1); }
void CSysSetting::on_lblCustomProcedures_clicked() { showPage(lblCustomProcedures, 2); }
void CSysSetting::on_lblOtherSetting_clicked() { showPage(lblOtherSetting, 3); }

void CSysSetting::on_btnOK_clicked()
{
    // A failed write keeps the dialog open, so nothing the user set is lost
    // and nothing claims to be saved.
    if (!writeAllTo(currentFilePath))
        return;
    if (mainFrm) {
        mainFrm->ArrangeToolBar_Common();
        mainFrm->ArrangeToolBar_Assistant();
        mainFrm->ArrangeToolBar_Draw();
    }
    multiLanguage();
    if (mainTool) {
        if (CIRadioButton_1->isChecked())
            mainTool->sortDoubleMainTool();
        else if (CIRadioButton_2->isChecked())
            mainTool->sortSingleMainTool();
    }
    if (CEngineWindowHost::customProgramsChanged_)
        CEngineWindowHost::customProgramsChanged_();
    if (!systemConfig->AutoRun)
        BootStartForLinux::cancelBootStart();
    else if (!BootStartForLinux::isStart())
        BootStartForLinux::setBootStart();
    accept();
    if (gRece)
        gRece->refresh();
}

void CSysSetting::on_btnCancel_clicked()
{
    reject();
}

void CSysSetting::on_btnExportProfiles_clicked()
{
    const QString path = chooseProfile(this, true);
    if (path.isEmpty())
        return;
    writeAllTo(path);
}

void CSysSetting::on_btnImportProfiles_clicked()
{
    const QString path = chooseProfile(this, false);
    if (path.isEmpty())
        return;
    showProfile(path);
}

void CSysSetting::on_btnResumptionGameSet_clicked()
{
    showProfile(CMultiLanguage::applicationFolder() + QStringLiteral("/InitSystemSetting.cof"));
}

// Import and Restore only show another file's values; the dialog's own
// settings file stays the one OK writes.
void CSysSetting::showProfile(const QString &path)
{
    currentFilePath = path;
    clearInterfaceViews();
    readButtonList(1);
    readButtonList(2);
    readButtonList(3);
    readMainTool();
    readAllSetting();
    currentFilePath = settingFilePath;
}

void CSysSetting::on_OTToolButton_clicked()
{
    const QString path = QFileDialog::getOpenFileName(this);
    if (!path.isEmpty())
        OTLineEdit->setText(path);
}
