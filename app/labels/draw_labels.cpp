// Draws the label pictures beside this file: the front label pictures of
// each model and the mark of the ASK block label. Run it by hand after a
// change (QT_QPA_PLATFORM=offscreen draw-label-pictures <folder>); the PNG
// files are committed. The boxes the program draws over (QR code with its
// margin, IMEI, date, CAN line) are kept clear.
#include <QDir>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>

namespace {

const QColor ink(0x1d, 0x3b, 0x6e);
const QColor accent(0x2f, 0x9e, 0x8f);

struct Picture {
    const char* file;
    const char* description;
    bool large;
};

const Picture pictures[] = {
    {"ZK-24", "Терминал мониторинга с шиной CAN", false},
    {"ZK-23", "Терминал мониторинга транспорта", false},
    {"ZK-22", "Терминал мониторинга, 4 входа", false},
    {"ZK-21", "Компактный терминал мониторинга", false},
    {"ZK-25", "Терминал мониторинга с шиной CAN", true},
    {"ZK-25K", "Терминал для коммерческого транспорта", true},
    {"ZK-32K_LTE", "Терминал мониторинга LTE", true},
    {"ZK-31", "Терминал с радиометками", false},
    {"ZK-32", "Терминал мониторинга, две SIM-карты", true},
    {"DUMEK-E", "Блок контроля рефрижератора", false},
    {"DUMEK-E2", "Блок контроля рефрижератора", false},
    {"DUMEK-E3", "Блок контроля рефрижератора", false},
    {"DUMEK-E4", "Блок контроля рефрижератора", false},
    {"DUMEK-E5", "Блок контроля рефрижератора", true},
    {"DUMEK-L", "Блок контроля, LoRa", false},
};

// Our logo: a rounded square with a ring and a dot, like a tracked point.
void drawLogo(QPainter& p, const QRectF& r)
{
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawRoundedRect(r, r.width() * 0.18, r.height() * 0.18);
    const QPointF c = r.center();
    const double rad = r.width() * 0.3;
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, r.width() * 0.09));
    p.drawEllipse(c, rad, rad);
    p.setPen(Qt::NoPen);
    p.setBrush(accent);
    p.drawEllipse(c, rad * 0.42, rad * 0.42);
}

// The largest font of the family that fits the text into the box.
QFont fitted(const QString& text, const QRectF& box, bool bold)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setBold(bold);
    double size = box.height();
    for (; size > 4; size *= 0.95) {
        font.setPixelSize(int(size));
        const QFontMetricsF m(font);
        if (m.horizontalAdvance(text) <= box.width() && m.height() <= box.height())
            break;
    }
    return font;
}

void drawText(QPainter& p, const QString& text, const QRectF& box, bool bold, const QColor& color)
{
    p.setFont(fitted(text, box, bold));
    p.setPen(color);
    p.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, text);
}

QImage frontPicture(const Picture& pic)
{
    // Millimetres of the label, to pixels of the picture.
    const QSize size = pic.large ? QSize(1814, 1058) : QSize(1134, 756);
    const QSizeF mm = pic.large ? QSizeF(48, 29) : QSizeF(29, 19);
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Drawn in pixels: text hinted at a few "millimetre pixels" would be lost.
    const double sx = size.width() / mm.width(), sy = size.height() / mm.height();
    auto box = [sx, sy](double x, double y, double w, double h) { return QRectF(x * sx, y * sy, w * sx, h * sy); };
    auto at = [sx, sy](double x, double y) { return QPointF(x * sx, y * sy); };

    const QString name = QString::fromLatin1(pic.file).replace(QLatin1Char('_'), QLatin1Char(' '));
    const QString description = QString::fromUtf8(pic.description);
    if (pic.large) {
        drawLogo(p, QRectF(at(1, 0.5), QSizeF(3.2 * sy, 3.2 * sy)));
        drawText(p, name, box(5, 0.4, 16, 3.4), true, ink);
        p.setPen(QPen(accent, 0.35 * sx));
        p.drawLine(at(21, 12.6), at(21, 21.2));
        drawText(p, description, box(21.8, 13.5, 25, 2.4), false, ink);
        drawText(p, QStringLiteral("GPS / ГЛОНАСС"), box(21.8, 16.6, 25, 2.2), false, accent);
    } else {
        drawLogo(p, QRectF(at(0.6, 0.4), QSizeF(2.8 * sy, 2.8 * sy)));
        drawText(p, name, box(4.2, 0.3, 12, 3.0), true, ink);
        p.setPen(QPen(accent, 0.25 * sx));
        p.drawLine(at(12.2, 9.2), at(12.2, 14.2));
        drawText(p, description, box(12.8, 9.3, 15.8, 1.8), false, ink);
        drawText(p, QStringLiteral("GPS / ГЛОНАСС"), box(12.8, 11.6, 15.8, 1.6), false, accent);
    }
    return image;
}

// A neutral frame with our own text, in the place of a conformity mark.
QImage markPicture()
{
    QImage image(394, 187, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ink, 8));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(6, 6, 382, 175), 26, 26);
    drawLogo(p, QRectF(28, 40, 106, 106));
    drawText(p, QStringLiteral("KELM"), QRectF(152, 34, 220, 70), true, ink);
    drawText(p, QStringLiteral("12/24 V"), QRectF(152, 104, 220, 50), false, accent);
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QDir dir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath());
    QTextStream out(stdout);
    for (const Picture& pic : pictures) {
        const QString file = dir.filePath(QString::fromLatin1(pic.file) + QStringLiteral(".png"));
        if (!frontPicture(pic).save(file))
            return 1;
        out << file << '\n';
    }
    const QString mark = dir.filePath(QStringLiteral("rst2.png"));
    if (!markPicture().save(mark))
        return 1;
    out << mark << '\n';
    return 0;
}
