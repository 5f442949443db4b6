#include "document/CCommonUse.h"

#include "document/VisibleClip.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <cmath>

int CCommonUse::FiScreenWidth = 1400;
int CCommonUse::FiScreenHeight = 900;

void CCommonUse::toInitScreenWidthHeightVars()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The whole desktop, measured as right - left and bottom - top, which is
    // one less than its size in pixels.
    const QRect desk = screen->virtualGeometry();
    FiScreenWidth = desk.right() - desk.left();
    FiScreenHeight = desk.bottom() - desk.top();
}

QString CCommonUse::getStyleSheet(QColor colour, int kind, bool border)
{
    if (kind != 0)
        return QString();
    QString s = QStringLiteral("QPushButton") + QStringLiteral("{");
    if (border)
        s += QStringLiteral("border: 1px solid rgb(204, 204, 204);");
    s += QStringLiteral("background-color: ") + QStringLiteral("rgb(")
        + QString::number(colour.red()) + QStringLiteral(", ") + QString::number(colour.green())
        + QStringLiteral(", ") + QString::number(colour.blue()) + QStringLiteral(");");
    s += QStringLiteral("}");
    return s;
}

QColor CCommonUse::getReverseColor(QColor pen, QColor background)
{
    if (pen.red() == background.red() && pen.green() == background.green()
        && pen.blue() == background.blue()) {
        return QColor(255 - pen.red(), 255 - pen.green(), 255 - pen.blue(), pen.alpha());
    }
    return pen;
}

QSize CCommonUse::getImageDrawSize(QImage image)
{
    int maxCol = 1;
    int maxRow = 1;
    const int w = image.width();
    const int h = image.height();
    if (w > 1 && h > 1) {
        // Every decorative figure read is measured this way, so the scan is
        // kept tight: the pixels of 32-bit RGB and ARGB pictures are read as
        // they are (any other format is converted), and each row only from
        // its right end to its last pixel that differs in colour.
        const QImage img = image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32
            ? image
            : image.convertToFormat(QImage::Format_ARGB32);
        const QRgb bg = img.pixel(1, 1) & RGB_MASK;
        for (int y = 0; y < h; ++y) {
            const QRgb *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
            for (int x = w - 1; x >= 0; --x) {
                if ((line[x] & RGB_MASK) != bg) {
                    maxCol = qMax(maxCol, x);
                    maxRow = qMax(maxRow, y);
                    break;
                }
            }
        }
    }
    return QSize(maxCol + 10, maxRow + 10);
}

namespace {
QString textAfterLast(const QString &path, QChar sep)
{
    const QString t = path.trimmed();
    if (t.isEmpty())
        return QString();
    const int i = t.lastIndexOf(sep);
    if (i > 0 && i < t.length() - 1)
        return t.mid(i + 1);
    return QString();
}
} // namespace

QString CCommonUse::getFileName_User(QString path)
{
    return textAfterLast(path, QLatin1Char('/'));
}

QString CCommonUse::getFileExt(QString path)
{
    return textAfterLast(path, QLatin1Char('.')).toLower();
}

int CCommonUse::getLinkStyle(QString path)
{
    const QString e = getFileExt(path);
    if (e == QLatin1String("swf"))
        return 2;
    static const QStringList pictures = {QStringLiteral("jpg"), QStringLiteral("png"),
                                         QStringLiteral("bmp"), QStringLiteral("gif"),
                                         QStringLiteral("jpeg")};
    static const QStringList media = {QStringLiteral("avi"), QStringLiteral("mpg"),
                                      QStringLiteral("asf"), QStringLiteral("wmv"),
                                      QStringLiteral("flv"), QStringLiteral("mov"),
                                      QStringLiteral("mpeg"), QStringLiteral("dat"),
                                      QStringLiteral("mp3"), QStringLiteral("wav")};
    const bool exists = !path.isEmpty() && QFileInfo(path).isFile();
    if (pictures.contains(e) && exists)
        return 4;
    if (media.contains(e))
        return 3;
    return exists ? 1 : 5;
}

void CCommonUse::drawUnitDigit(QPainter *painter, float length, float start, float endMargin,
                               QString unit, QFont font, QPainterPath &ticks, bool showUnit,
                               bool flip, bool unitAtStart, bool withZero)
{
    enum Kind { Mm, Cm, Pix, Inch } kind = Mm;
    float step = 4.0f;
    if (unit == QLatin1String("cm")) {
        kind = Cm;
        step = 20.0f;
    } else if (unit == QLatin1String("pix")) {
        kind = Pix;
        step = 5.0f;
    } else if (unit == QLatin1String("inch")) {
        kind = Inch;
        step = 6.35f;
    }
    const float limit = length - endMargin;
    if (!(step > 0) || !std::isfinite(limit))
        return;

    // Only the marks whose tick or label can reach what the painter can still
    // change are laid out: an instrument scaled far beyond the board would
    // otherwise measure and draw every label along its length. The margin
    // holds the widest label (a digit is narrower than a line is high) and
    // the unit beside the zero mark. The walk itself still steps through
    // every mark, so each one keeps the very position it always had.
    bool cut = false;
    double left = 0, right = 0;
    if (painter) {
        const double line = QFontMetricsF(font).height();
        const int digits = int(std::log10(std::max(1.0, double(std::fabs(limit))))) + 2;
        const QRectF visible = VisibleClip::area(painter, line * (digits + unit.size() + 4) + 20);
        if (visible.isValid()) {
            cut = true;
            left = visible.left();
            right = visible.right();
            // Ticks reach 15 from the edge, labels sit 30 below or 20 above it.
            if (visible.bottom() < -20 - line || visible.top() > 30 + line)
                right = left - 1;
        }
    }
    auto shows = [&](float x) { return !cut || (x >= left && x <= right); };

    float pos = start;
    int i = 0;
    bool anyTick = false;
    float lastX = 0.0f;
    float lastLen = 0.0f;
    while (pos < limit) {
        const float x = pos;
        float tick = 5.0f;
        bool labelled = false;
        int label = 0;
        switch (kind) {
        case Mm:
            if (i % 10 == 0) {
                tick = 15;
                labelled = true;
                label = i / 10;
            } else {
                tick = (i % 5 == 0) ? 10 : 5;
            }
            break;
        case Cm:
            if (i % 2 == 0) {
                tick = 15;
                labelled = true;
                label = i / 2;
            } else {
                tick = 10;
            }
            break;
        case Pix:
            if (i % 10 == 0) {
                tick = 15;
                labelled = true;
                label = (i / 10) * 50;
            } else {
                tick = (i % 2 == 0) ? 10 : 5;
            }
            break;
        case Inch:
            if (i % 16 == 0) {
                tick = 15;
                labelled = true;
                label = i / 16;
            } else if (i % 8 == 0) {
                tick = 10;
            } else if (i % 4 == 0) {
                tick = 8;
            } else {
                tick = 5;
            }
            break;
        }
        const bool show = shows(x);
        if (labelled && (i > 0 || withZero) && painter && show) {
            const QString text = QString::number(label);
            QPainterPath textPath;
            textPath.addText(0, 0, font, text);
            const double w = textPath.boundingRect().width();
            painter->drawText(QPointF(x - w / 2, flip ? -20 : 30), text);
        }
        if (flip)
            tick = -tick;
        if ((i > 0 || withZero) && show) {
            ticks.moveTo(x, 0);
            ticks.lineTo(x, tick);
        }
        if (i == 0 && showUnit && unitAtStart && painter && show)
            painter->drawText(QPointF(x + 4, tick + 15), unit);
        anyTick = true;
        lastX = x;
        lastLen = tick;
        pos += step;
        ++i;
    }
    if (showUnit && !unitAtStart && painter) {
        if (anyTick)
            painter->drawText(QPointF(lastX + 4, lastLen), unit);
        else
            painter->drawText(QPointF(4, 0), unit);
    }
}
