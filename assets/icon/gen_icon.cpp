// Draws Quenlo's program icon (a sheet holding a two-language table under a lens) into
// PNG files of the usual icon sizes. Run once after changing the drawing:
//   gen_icon <output-dir>   writes quenlo-<size>.png for 16, 24, 32, 48, 64, 128, 256.
// quenlo.svg is the same drawing written by hand for the scalable icon: change both.
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>

// Drawn on a 256-unit design square and scaled, so every size shares one drawing.
static QImage DrawIcon(int size) {
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 256.0, size / 256.0);

    // Rounded tile with a deep blue gradient.
    QLinearGradient bg(0, 0, 0, 256);
    bg.setColorAt(0, QColor(38, 110, 196));
    bg.setColorAt(1, QColor(18, 60, 128));
    QPainterPath tile;
    tile.addRoundedRect(QRectF(8, 8, 240, 240), 44, 44);
    p.fillPath(tile, bg);

    // The sheet: a white table with an orange header row and two language columns.
    const QRectF sheet(40, 44, 176, 168);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 60));
    p.drawRoundedRect(sheet.translated(4, 6), 12, 12);
    p.setBrush(Qt::white);
    p.drawRoundedRect(sheet, 12, 12);
    QPainterPath head;
    head.addRoundedRect(QRectF(sheet.left(), sheet.top(), sheet.width(), 40), 12, 12);
    head.addRect(QRectF(sheet.left(), sheet.top() + 20, sheet.width(), 20));
    p.fillPath(head.simplified(), QColor(240, 128, 24));

    p.setPen(QPen(QColor(150, 170, 200), 4));
    for (int y = 124; y < 200; y += 42) p.drawLine(QPointF(sheet.left(), y), QPointF(sheet.right(), y));
    p.drawLine(QPointF(128, sheet.top() + 40), QPointF(128, sheet.bottom()));

    // Text strokes in each cell: left column one language, right column the other.
    p.setPen(QPen(QColor(60, 80, 110), 9, Qt::SolidLine, Qt::RoundCap));
    for (int row = 0; row < 3; ++row) {
        const double y = 104 + row * 42;
        p.drawLine(QPointF(56, y), QPointF(112 - row * 10, y));
        p.drawLine(QPointF(144, y), QPointF(200 - (row % 2) * 18, y));
    }

    // The lens over the lower right corner: searching the memory.
    p.setPen(QPen(QColor(255, 255, 255), 22, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(196, 196), QPointF(228, 228));
    p.setPen(QPen(QColor(240, 128, 24), 14, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(196, 196), QPointF(226, 226));
    p.setBrush(QColor(255, 255, 255, 150));
    p.setPen(QPen(QColor(255, 255, 255), 12));
    p.drawEllipse(QPointF(172, 172), 36, 36);
    p.setPen(QPen(QColor(18, 60, 128), 6));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(172, 172), 30, 30);
    return img;
}

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fputs("usage: gen_icon <output-dir>\n", stderr);
        return 2;
    }
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        const QString path = QString::fromLocal8Bit(argv[1]) + QStringLiteral("/quenlo-%1.png").arg(size);
        if (!DrawIcon(size).save(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
