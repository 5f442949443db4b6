#pragma once

#include <QDialog>
#include <QList>

#include <functional>

class FigureContainer;
class TPageAttr;
class CSetFigureAttri;
class QMediaPlayer;
class QAudioOutput;

namespace Ui {
class CFrmLinkSet;
}

// The dialog that edits the hyperlink of a page's selected objects: a file
// or web address, a page of this lesson or a message, each with an optional
// sound that can be heard here before it is kept.
class CFrmLinkSet : public QDialog
{
    Q_OBJECT
public:
    CFrmLinkSet(TPageAttr *page, QWidget *parent);
    ~CFrmLinkSet() override;

    void getSelFigureList(TPageAttr *page);
    void toSetUIAttris();
    // Writes the dialog's link into every selected object, with one undo step.
    void toSetFigureLinkAttri();
    void toLoadLanguage();
    void toPlaySound(const QString &path);
    void toStopSound();
    bool isSoundPlaying() const { return soundPlayer != nullptr; }

    // Chooses a file for browsing by file kind (0 any, 8 sound); an empty
    // name when cancelled. Tests replace it; empty means the open dialog.
    static std::function<QString(short kind)> fileChooser;

private slots:
    void on_rdoBtnFileOrUrl_clicked();
    void on_rdoBoardPage_clicked();
    void on_rdoMsgInfo_clicked();
    void on_btnSetFileOrLink_clicked();
    void on_btnSetSoundFile_clicked();
    void on_btnPlaySound_clicked();
    void on_btnStopSound_clicked();

private:
    static QString chooseFile(short kind);

    Ui::CFrmLinkSet *ui = nullptr;
    QList<FigureContainer *> *pageFigures = nullptr;
    QList<FigureContainer *> *selected = nullptr;
    CSetFigureAttri *setter = nullptr;
    QMediaPlayer *soundPlayer = nullptr;
    QAudioOutput *soundOutput = nullptr;
};
