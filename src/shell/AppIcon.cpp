#include "AppIcon.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>

namespace quillora::shell {

namespace {

// Paints the 64-unit drawing of the icon scaled to size pixels.
QPixmap iconPixmap(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 64.0, size / 64.0);

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xb9, 0xc8, 0xbd));
    p.drawRect(QRectF(12, 8, 40, 48));
    QLinearGradient paper(15, 11, 49, 53);
    paper.setColorAt(0, QColor(0xf7, 0xf0, 0xdf));
    paper.setColorAt(1, QColor(0xec, 0xe0, 0xc4));
    p.setBrush(paper);
    p.setPen(QPen(QColor(0xc9, 0xa8, 0x62), 1));
    p.drawRect(QRectF(15, 11, 34, 42));

    p.setPen(QPen(QColor(0x3a, 0x2a, 0x1e), 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(41, 17), QPointF(41, 42));
    p.drawLine(QPointF(33, 17), QPointF(33, 38));
    p.drawLine(QPointF(25, 17), QPointF(25, 34));

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xb8, 0x32, 0x2a));
    p.drawRoundedRect(QRectF(19, 41, 10, 10), 1, 1);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0xf7, 0xf0, 0xdf), 1));
    p.drawRect(QRectF(21, 43, 6, 6));

    for (const qreal top : {3.0, 54.0}) {
        QLinearGradient wood(0, top, 0, top + 7);
        wood.setColorAt(0, QColor(0x2a, 0x15, 0x0c));
        wood.setColorAt(0.4, QColor(0x9c, 0x5e, 0x36));
        wood.setColorAt(1, QColor(0x1e, 0x0e, 0x07));
        p.setPen(Qt::NoPen);
        p.setBrush(wood);
        p.drawRoundedRect(QRectF(8, top, 48, 7), 3, 3);
        p.setBrush(QColor(0xa9, 0xc4, 0xad));
        p.setPen(QPen(QColor(0x3f, 0x5a, 0x49), 0.8));
        p.drawEllipse(QPointF(7, top + 3.5), 3.5, 3.5);
        p.drawEllipse(QPointF(57, top + 3.5), 3.5, 3.5);
    }
    return pixmap;
}

}  // namespace

QIcon applicationIcon()
{
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(iconPixmap(size));
    return icon;
}

}  // namespace quillora::shell
