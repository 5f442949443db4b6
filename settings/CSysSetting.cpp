#include "settings/CSysSetting.h"

#include "services/BootStartForLinux.h"
#include "services/CMessageBox.h"
#include "services/CMultiLanguage.h"
#include "services/TkbSystemConfig.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const char kSection[] = "frmSystemSetup";

// The tools whose colour, width and transparency the first page edits, in
// the order of its list. Each attribute string starts with those three fields.
struct ToolRow
{
    const char *key;
    QString TkbSystemConfig::*member;
};
const ToolRow kToolRows[] = {
    {"Pencil", &TkbSystemConfig::Pencil},
    {"BrushPen", &TkbSystemConfig::BrushPen},
    {"Pen", &TkbSystemConfig::Pen},
    {"RowPen", &TkbSystemConfig::RowPen},
    {"StraightLine", &TkbSystemConfig::StraightLine},
    {"Shap", &TkbSystemConfig::Shap},
    {"Function", &TkbSystemConfig::Function},
    {"ElasticLine", &TkbSystemConfig::ElasticLine},
    {"Table", &TkbSystemConfig::Table},
};

QString *penString(TkbSystemConfig *c, int row)
{
    return &(c->*kToolRows[row].member);
}

int number(const QStringList &fields, int i)
{
    return i < fields.size() ? fields.at(i).trimmed().toInt() : 0;
}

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
        return QFileDialog::getSaveFileName(parent, QString(), name, filter);
    }
    return QFileDialog::getOpenFileName(parent, QString(), QDir::homePath(), filter);
};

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
    buildPages();
    systemConfig = new TkbSystemConfig;
    readAllSetting();
    stackedWidget->setCurrentIndex(0);
    setWindowTitle(text(QStringLiteral("Caption")));
    if (gLanguage)
        gLanguage->SetFont(this);
}

CSysSetting::~CSysSetting()
{
    delete systemConfig;
}

QString CSysSetting::text(const QString &key) const
{
    const QString missing = QStringLiteral("???");
    return gLanguage ? gLanguage->getLangStr(QString::fromLatin1(kSection), key, missing) : missing;
}

void CSysSetting::buildPages()
{
    auto *outer = new QHBoxLayout(this);
    auto *groupBox = new QGroupBox(this);
    groupBox->setObjectName(QStringLiteral("groupBox"));
    auto *left = new QVBoxLayout(groupBox);
    auto makeSelector = [&](const char *name, const QString &caption) {
        auto *b = new QToolButton(groupBox);
        b->setObjectName(QString::fromLatin1(name));
        b->setCheckable(true);
        b->setAutoExclusive(true);
        b->setText(caption);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        left->addWidget(b);
        return b;
    };
    lblMappingTools = makeSelector("lblMappingTools", text(QStringLiteral("lblMappingTools")));
    lblOtherSetting = makeSelector("lblOtherSetting", text(QStringLiteral("lblOtherSetting")));
    lblMappingTools->setChecked(true);
    connect(lblMappingTools, &QToolButton::clicked, this, &CSysSetting::on_lblMappingTools_clicked);
    connect(lblOtherSetting, &QToolButton::clicked, this, &CSysSetting::on_lblOtherSetting_clicked);
    left->addStretch();
    auto addLeftButton = [&](const char *name, const QString &caption, void (CSysSetting::*slot)()) {
        auto *b = new QPushButton(caption, groupBox);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        left->addWidget(b);
    };
    addLeftButton("btnImportProfiles", text(QStringLiteral("btnImportProfiles")),
                  &CSysSetting::on_btnImportProfiles_clicked);
    addLeftButton("btnExportProfiles", text(QStringLiteral("btnExportProfiles")),
                  &CSysSetting::on_btnExportProfiles_clicked);
    addLeftButton("btnResumptionGameSet", text(QStringLiteral("btnResumptionGameSet")),
                  &CSysSetting::on_btnResumptionGameSet_clicked);
    outer->addWidget(groupBox);

    auto *right = new QVBoxLayout;
    outer->addLayout(right, 1);
    stackedWidget = new QStackedWidget(this);
    stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
    right->addWidget(stackedWidget, 1);

    // Drawing-tool defaults.
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("page"));
    auto *pageLayout = new QVBoxLayout(page);
    auto *styleBox = new QGroupBox(text(QStringLiteral("grpPenStyle")), page);
    auto *styleLayout = new QVBoxLayout(styleBox);
    rbLastUseValue = new QRadioButton(text(QStringLiteral("rbLastUseValue")), styleBox);
    rbLastUseValue->setObjectName(QStringLiteral("rbLastUseValue"));
    rbAlwaysValue = new QRadioButton(text(QStringLiteral("rbAlwaysValue")), styleBox);
    rbAlwaysValue->setObjectName(QStringLiteral("rbAlwaysValue"));
    styleLayout->addWidget(rbLastUseValue);
    styleLayout->addWidget(rbAlwaysValue);
    pageLayout->addWidget(styleBox);
    auto *toolsRow = new QHBoxLayout;
    auto *toolList = new QListWidget(page);
    toolList->setObjectName(QStringLiteral("MTToolList"));
    toolList->setMaximumWidth(150);
    auto *toolStack = new QStackedWidget(page);
    toolStack->setObjectName(QStringLiteral("MTStackedWidget"));
    for (int row = 0; row < kToolRowCount; ++row) {
        toolList->addItem(text(QString::fromLatin1(kToolRows[row].key)));
        auto *box = new QWidget(toolStack);
        box->setObjectName(QStringLiteral("MTPage_%1").arg(row + 1));
        auto *form = new QFormLayout(box);
        PenRow &r = penRows[row];
        r.color = new QComboBox(box);
        r.color->setObjectName(QStringLiteral("MTComboBox_%1").arg(row + 1));
        fillColorList(r.color);
        r.width = new QSpinBox(box);
        r.width->setObjectName(QStringLiteral("MTWidthSpinBox_%1").arg(row + 1));
        r.width->setRange(0, 10);
        r.alpha = new QSpinBox(box);
        r.alpha->setObjectName(QStringLiteral("MTAlphaSpinBox_%1").arg(row + 1));
        r.alpha->setRange(0, 100);
        form->addRow(text(QStringLiteral("lblColor")), r.color);
        form->addRow(text(QStringLiteral("lblWidth")), r.width);
        form->addRow(text(QStringLiteral("lblAlpha")), r.alpha);
        toolStack->addWidget(box);
    }
    connect(toolList, &QListWidget::currentRowChanged, toolStack, &QStackedWidget::setCurrentIndex);
    toolList->setCurrentRow(0);
    toolsRow->addWidget(toolList);
    toolsRow->addWidget(toolStack, 1);
    pageLayout->addLayout(toolsRow);
    pageLayout->addStretch();
    stackedWidget->addWidget(page);

    // Other settings.
    auto *page5 = new QWidget;
    page5->setObjectName(QStringLiteral("page_5"));
    auto *otherLayout = new QVBoxLayout(page5);
    auto *bkBox = new QGroupBox(text(QStringLiteral("grpBackgroundSeting")), page5);
    auto *bkForm = new QFormLayout(bkBox);
    OTComboBox_1 = new QComboBox(bkBox);
    OTComboBox_1->setObjectName(QStringLiteral("OTComboBox_1"));
    fillColorList(OTComboBox_1);
    bkForm->addRow(text(QStringLiteral("OTLabel_1")), OTComboBox_1);
    auto *pictureRow = new QHBoxLayout;
    OTLineEdit = new QLineEdit(bkBox);
    OTLineEdit->setObjectName(QStringLiteral("OTLineEdit"));
    auto *chooser = new QToolButton(bkBox);
    chooser->setObjectName(QStringLiteral("OTToolButton"));
    chooser->setText(QStringLiteral("..."));
    connect(chooser, &QToolButton::clicked, this, &CSysSetting::on_OTToolButton_clicked);
    pictureRow->addWidget(OTLineEdit, 1);
    pictureRow->addWidget(chooser);
    bkForm->addRow(text(QStringLiteral("OTLabel_2")), pictureRow);
    otherLayout->addWidget(bkBox);

    auto *langBox = new QGroupBox(text(QStringLiteral("grpLanguage")), page5);
    auto *langLayout = new QVBoxLayout(langBox);
    OTRadioButton_1 = new QRadioButton(QStringLiteral("English"), langBox);
    OTRadioButton_1->setObjectName(QStringLiteral("OTRadioButton_1"));
    OTRadioButton_2 = new QRadioButton(QStringLiteral("简体中文"), langBox);
    OTRadioButton_2->setObjectName(QStringLiteral("OTRadioButton_2"));
    OTRadioButton_3 = new QRadioButton(QStringLiteral("繁體中文"), langBox);
    OTRadioButton_3->setObjectName(QStringLiteral("OTRadioButton_3"));
    langLayout->addWidget(OTRadioButton_1);
    langLayout->addWidget(OTRadioButton_2);
    langLayout->addWidget(OTRadioButton_3);
    otherLayout->addWidget(langBox);

    auto *otherBox = new QGroupBox(text(QStringLiteral("grpOtherSeting")), page5);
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
    stackedWidget->addWidget(page5);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *ok = new QPushButton(text(QStringLiteral("btnOK")), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(text(QStringLiteral("btnCancel")), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &CSysSetting::on_btnOK_clicked);
    connect(cancel, &QPushButton::clicked, this, &CSysSetting::on_btnCancel_clicked);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    right->addLayout(buttons);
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
    readMappingTool();
    readOtherSetting();
}

void CSysSetting::readMappingTool()
{
    (systemConfig->UsePenSetStyle ? rbLastUseValue : rbAlwaysValue)->setChecked(true);
    for (int row = 0; row < kToolRowCount; ++row) {
        const QStringList fields = penString(systemConfig, row)->split(QLatin1Char(','));
        selectColor(penRows[row].color, fields.value(0).trimmed());
        penRows[row].width->setValue(number(fields, 1));
        penRows[row].alpha->setValue(number(fields, 2));
    }
}

void CSysSetting::writeMappingTool()
{
    for (int row = 0; row < kToolRowCount; ++row) {
        QString *s = penString(systemConfig, row);
        QStringList fields = s->split(QLatin1Char(','));
        while (fields.size() < 3)
            fields.append(QString());
        fields[0] = penRows[row].color->currentText();
        fields[1] = QString::number(penRows[row].width->value());
        fields[2] = QString::number(penRows[row].alpha->value());
        *s = fields.join(QLatin1Char(','));
    }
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
    writeMappingTool();
    setOther();
    if (systemConfig->WriteToIniFile(path))
        return true;
    warn(this, text(QStringLiteral("WriteFailTitle")),
         text(QStringLiteral("WriteFailText"))
             + QLatin1Char('\n') + QDir::toNativeSeparators(path));
    return false;
}

void CSysSetting::on_lblMappingTools_clicked()
{
    lblMappingTools->setChecked(true);
    stackedWidget->setCurrentIndex(0);
}

void CSysSetting::on_lblOtherSetting_clicked()
{
    lblOtherSetting->setChecked(true);
    stackedWidget->setCurrentIndex(1);
}

void CSysSetting::on_btnOK_clicked()
{
    // A failed write keeps the dialog open, so nothing the user set is lost
    // and nothing claims to be saved.
    if (!writeAllTo(currentFilePath))
        return;
    multiLanguage();
    if (!systemConfig->AutoRun)
        BootStartForLinux::cancelBootStart();
    else if (!BootStartForLinux::isStart())
        BootStartForLinux::setBootStart();
    accept();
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
    currentFilePath = path;
    readAllSetting();
    currentFilePath = settingFilePath;
}

void CSysSetting::on_btnResumptionGameSet_clicked()
{
    currentFilePath = CMultiLanguage::applicationFolder() + QStringLiteral("/InitSystemSetting.cof");
    readAllSetting();
    currentFilePath = settingFilePath;
}

void CSysSetting::on_OTToolButton_clicked()
{
    const QString path = QFileDialog::getOpenFileName(this);
    if (!path.isEmpty())
        OTLineEdit->setText(path);
}
