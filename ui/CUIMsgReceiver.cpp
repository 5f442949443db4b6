/*
 * Holds the data behind the static members of the tool bar links: a constant picture table
 * searched by settings id, the frame factory and the registry of frame pages. The factory and the
 * registry are shared by the whole process and stay writable, so start-up code fills them before a
 * frame is built from them. No lock guards either one.
 */
#include "ui/CUIMsgReceiver.h"

#include "ui/CToolFramePage.h"

// Starts out empty, and calling an empty std::function throws std::bad_function_call, so test it
// before the call.
std::function<CToolFrameLink *()> CToolFrameLink::factory;

namespace {

struct ButtonIcon
{
    int id;
    const char *icon;
};

// The floating bar's pictures by settings id: the main window's own for the
// same commands.
const ButtonIcon kButtonIcons[] = {
    {40, ":/MainTool/1.png"},
    {41, ":/MainFormMenuToolBar/2.png"},
    {42, ":/MainFormMenuToolBar/3.png"},
    {43, ":/MainFormMenuToolBar/4.png"},
    {44, ":/MainFormMenuToolBar/24.png"},
    {45, ":/MainFormMenuToolBar/22.png"},
    {46, ":/MainFormMenuToolBar/23.png"},
    {47, ":/MainFormMenuToolBar/9.png"},
    {48, ":/MainFormMenuToolBar/8.png"},
    {49, ":/MainFormMenuToolBar/21.png"},
    {410, ":/MainFormMenuToolBar/11.png"},
    {411, ":/MainFormMenuToolBar/12.png"},
    {412, ":/MainFormMenuToolBar/13.png"},
    {413, ":/MainFormMenuToolBar/14.png"},
    {414, ":/MainFormMenuToolBar/15.png"},
    {415, ":/MainFormMenuToolBar/16.png"},
    {416, ":/MainFormMenuToolBar/17.png"},
    {417, ":/MainFormMenuToolBar/18.png"},
    {418, ":/MainFormMenuToolBar/19.png"},
    {419, ":/MainFormMenuToolBar/20.png"},
    {420, ":/MainFormMenuToolBar/40.png"},
    {421, ":/MainFormMenuToolBar/31.png"},
    {422, ":/MainFormMenuToolBar/38.png"},
    {423, ":/MainFormMenuToolBar/30.png"},
    {424, ":/MainFormMenuToolBar/33.png"},
    {425, ":/MainFormMenuToolBar/34.png"},
    {426, ":/MainFormMenuToolBar/25.png"},
    {428, ":/MainFormMenuToolBar/59.png"},
    {429, ":/MainFormMenuToolBar/41.png"},
    {430, ":/MainFormMenuToolBar/36.png"},
    {431, ":/MainFormMenuToolBar/37.png"},
    {432, ":/MainFormMenuToolBar/39.png"},
    {435, ":/MainFormMenuToolBar/42.png"},
    {436, ":/MainFormMenuToolBar/49.png"},
    {437, ":/MainFormMenuToolBar/43.png"},
    {438, ":/MainFormMenuToolBar/57.png"},
    {439, ":/MainFormMenuToolBar/54.png"},
    {440, ":/MainFormMenuToolBar/51.png"},
    {441, ":/MainFormMenuToolBar/44.png"},
    {442, ":/MainFormMenuToolBar/45.png"},
    {443, ":/MainFormMenuToolBar/50.png"},
    {444, ":/MainFormMenuToolBar/55.png"},
    {445, ":/MainFormMenuToolBar/52.png"},
    {446, ":/MainFormMenuToolBar/47.png"},
    {447, ":/MainFormMenuToolBar/56.png"},
    {448, ":/MainFormMenuToolBar/46.png"},
    {449, ":/MainFormMenuToolBar/53.png"},
    {450, ":/Play/Exit.png"},
    {451, ":/Play/Pre.png"},
    {452, ":/Play/Next.png"},
};

} // namespace

// Scans from the top and stops at the first match, so a second row with the same id would have no
// effect. Id 426 gives ":/MainFormMenuToolBar/25.png", while 427 has no row and gives the null
// string. The path is returned without a check that the resource exists.
QString CMainToolLink::iconForId(int id)
{
    for (const ButtonIcon &b : kButtonIcons)
        if (b.id == id)
            return QString::fromLatin1(b.icon);
    return QString();
}

QMap<int, CToolFramePage> &CToolFrameLink::providedPages()
{
    // Built on the first call, so a registration made during another source file's static
    // initialisation still finds a constructed map.
    static QMap<int, CToolFramePage> pages;
    return pages;
}
