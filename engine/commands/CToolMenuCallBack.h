#pragma once

#include "engine/commands/CMenuBasicCallBack.h"

#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

class QProcess;

// The teaching tools of the Tool menu: the geometry instruments as current
// tool, screen captures put into the current or a new page, the classroom
// screen tools, the outside helper programs (calculator, on-screen keyboard,
// handwriting pad, web search), the settings dialog and the custom-programs
// bar.
class CToolMenuCallBack : public CMenuBasicCallBack
{
public:
    CToolMenuCallBack();
    ~CToolMenuCallBack() override;
    void setPageList(TPageAttrList *pages) override { CMenuBasicCallBack::setPageList(pages); }

    // Instruments (tool kind 19 with the instrument's own number).
    void Dimension_CallBack() { chooseInstrument(60); }
    void AngleDimension_CallBack() { chooseInstrument(61); }
    void Compass_CallBack() { chooseInstrument(62); }
    void Ruler_CallBack() { chooseInstrument(63); }
    void Protractor_CallBack() { chooseInstrument(64); }
    void RightTriangle45_CallBack() { chooseInstrument(65); }
    void RihgtTriangle30_CallBack() { chooseInstrument(66); }

    // Screen captures and where they go.
    void CaptureInsertNowPage_CallBack();
    void CaptureInsertNextPage_CallBack();
    void fullCapture();
    void rectCapture();
    void customCapture();
    // Grabs with `how` (0 whole screen, 1 rectangle, 2 free shape) and
    // inserts the picture; a cancelled grab inserts nothing.
    void capture(int how);
    // Puts a grabbed picture where the capture insertion target says:
    // 1 the current page, 2 a new page after it, anything else nowhere.
    void insertCaptured(const QPixmap &picture);
    void insertCurrentPage(const QPixmap &picture);
    void insertNextPage(const QPixmap &picture);
    void toInsertOnePageNextNowPage();

    // Classroom screen tools.
    void showSpotLight();
    void showHPullScreen();
    void showVPullScreen();
    void showAPullScreen();
    void showOutScreen();
    void showRandom();
    void showPixelTool();
    void showBlank();
    void showArrow();
    // The open screen-tool windows (null when none); the newest of the
    // highlights and black screens.
    QWidget *arrowWindow() const { return m_arrow; }
    QWidget *blankWindow() const { return m_blank; }
    QWidget *pixelToolWindow() const { return m_pixelTool; }
    QWidget *randomWindow() const { return m_random; }
    QWidget *outScreenWindow() const { return m_outScreen; }
    QWidget *pullScreenWindow() const { return m_pullScreen; }
    QWidget *spotLightWindow() const { return m_spotLight; }

    // Outside programs.
    void Calculator_CallBack();
    void ScreenKeyBoard_CallBack();
    void Handwriting_CallBack();
    void WebSearch_CallBack(bool close = false);

    void showsystem() { sendUI(5, 13); }
    void DefineTool_CallBack() { sendUI(3, 8, 81); }

    // Entries of the old tool menu that have no effect.
    void ConversionTool_CallBack() {}
    void NetMeeting_CallBack() {}
    void Subtitles_CallBack() {}
    void Clock_CallBack() {}
    void showGrabScreen() {}

    // An outside program: the first of `candidates` found on the search
    // path (or given as an absolute path), started with `arguments`.
    struct Program
    {
        QStringList candidates;
        QStringList arguments;
    };
    void setCalculatorProgram(const Program &p) { m_calculatorProgram = p; }
    void setKeyboardProgram(const Program &p) { m_keyboardProgram = p; }
    void setHandwritingProgram(const Program &p) { m_handwritingProgram = p; }
    QProcess *calculatorProcess() const { return m_calculatorProcess; }
    QProcess *keyboardProcess() const { return m_keyboardProcess; }
    QProcess *handwritingProcess() const { return m_handwritingProcess; }
    QProcess *webSearchProcess() const { return m_webSearchProcess; }
    // The web-search start script for this platform, under `appDir`.
    static QString webSearchScript(const QString &appDir);

    // Told of a page this object inserted, so that the owner makes it the
    // current page and re-wires its commands to it.
    void setPageInsertedHandler(std::function<void(TPageAttr *)> handler)
    {
        m_pageInserted = std::move(handler);
    }

private:
    void chooseInstrument(int instrument);
    // Starts the first installed candidate; when none is installed, tells
    // the teacher which package brings one (text `missingKey`).
    static bool startProgram(QProcess *process, const Program &program, const QString &missingKey);
    static void stopProcess(QProcess *process);
    // Opens a screen tool the three ways its command may ask.
    void openSingle(QPointer<QWidget> &slot, int tool, int style = 0);
    void openNew(QPointer<QWidget> &slot, int tool);
    void toggle(QPointer<QWidget> &slot, int tool);
    QWidget *openTool(int tool, int style);

    // A window clears its slot itself when it is destroyed.
    QPointer<QWidget> m_arrow;
    QPointer<QWidget> m_blank;
    QPointer<QWidget> m_pixelTool;
    QPointer<QWidget> m_random;
    QPointer<QWidget> m_outScreen;
    QPointer<QWidget> m_pullScreen;
    QPointer<QWidget> m_spotLight;
    bool m_capturing = false;

    QProcess *m_spareProcess = nullptr;
    QProcess *m_keyboardProcess = nullptr;
    QProcess *m_handwritingProcess = nullptr;
    QProcess *m_webSearchProcess = nullptr;
    QProcess *m_calculatorProcess = nullptr;
    Program m_calculatorProgram;
    Program m_keyboardProgram;
    Program m_handwritingProgram;
    std::function<void(TPageAttr *)> m_pageInserted;
};
