#include "shell/Artwork.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>

#include <algorithm>

namespace quillora::shell::art {

QFont serif(qreal pointSize, int weight)
{
    QFont f(QStringLiteral("Noto Serif CJK SC"));
    f.setFamilies({QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Noto Serif CJK"),
                   QStringLiteral("Noto Sans CJK SC"), QStringLiteral("serif")});
    f.setPointSizeF(pointSize);
    f.setWeight(static_cast<QFont::Weight>(weight));
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

QFont fittingFont(const QFont& base, const QString& text, int width)
{
    const int wide = QFontMetrics(base).horizontalAdvance(text);
    if (wide <= width || width <= 0)
        return base;
    QFont smaller = base;
    smaller.setPointSizeF(std::max(7.0, base.pointSizeF() * width / wide));
    return smaller;
}

namespace {

// Fibres and flecks of hand-made paper; the seed keeps every repaint identical.
void paintFibres(QPainter& p, const QRectF& r, quint32 seed, const QColor& tint, int density)
{
    QRandomGenerator rng(seed);
    const int count = static_cast<int>(r.width() * r.height() / 10000.0 * density);
    p.save();
    p.setClipRect(r);
    for (int i = 0; i < count; ++i) {
        const QPointF a(r.left() + rng.bounded(r.width()), r.top() + rng.bounded(r.height()));
        const double angle = rng.bounded(6.2832);
        const double length = 3 + rng.bounded(14.0);
        const QPointF b = a + QPointF(std::cos(angle) * length, std::sin(angle) * length);
        QColor c = tint;
        c.setAlpha(8 + rng.bounded(22));
        p.setPen(QPen(c, 0.6 + rng.bounded(0.7)));
        QPainterPath fibre(a);
        fibre.quadTo((a + b) / 2 + QPointF(rng.bounded(4.0) - 2, rng.bounded(4.0) - 2), b);
        p.drawPath(fibre);
    }
    p.restore();
}

void paintSilk(QPainter& p, const QRectF& r, const QColor& base)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, base.lighter(106));
    g.setColorAt(0.5, base);
    g.setColorAt(1, base.darker(106));
    p.fillRect(r, g);
    // A faint woven lattice of cloud-scroll lozenges.
    p.save();
    p.setClipRect(r);
    QColor thread = base.darker(112);
    thread.setAlpha(70);
    p.setPen(QPen(thread, 0.7));
    const double step = 9;
    for (double x = r.left() - r.height(); x < r.right(); x += step) {
        p.drawLine(QPointF(x, r.top()), QPointF(x + r.height(), r.bottom()));
        p.drawLine(QPointF(x + r.height(), r.top()), QPointF(x, r.bottom()));
    }
    p.restore();
}

// The thin black border of a pressed picture button, crisp on the pixel grid.
void paintPressBorder(QPainter& p, const QRectF& r)
{
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(0, 0, -1, -1));
}

}  // namespace

void paintScrollPaper(QPainter& p, const QRectF& r)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Mounting silk in pale celadon, then a thin ribbon of gold and the paper itself.
    paintSilk(p, r, QColor(0xb9, 0xc8, 0xbd));
    const double band = 8;
    const QRectF ribbon = r.adjusted(band, band, -band, -band);
    p.fillRect(ribbon, QColor(0xc9, 0xa8, 0x62));
    const QRectF sheet = ribbon.adjusted(1.5, 1.5, -1.5, -1.5);
    QLinearGradient warm(sheet.topLeft(), sheet.bottomRight());
    warm.setColorAt(0, QColor(0xf7, 0xf0, 0xdf));
    warm.setColorAt(0.55, kPaper);
    warm.setColorAt(1, QColor(0xec, 0xe0, 0xc4));
    p.fillRect(sheet, warm);
    paintFibres(p, sheet, 1409u, QColor(0x8a, 0x6a, 0x3a), 70);
    // Age at the edges of the sheet.
    for (int i = 0; i < 6; ++i) {
        QColor edge(0xa8, 0x86, 0x50, 18 - 3 * i);
        p.setPen(QPen(edge, 1));
        p.drawRect(sheet.adjusted(i + 0.5, i + 0.5, -i - 0.5, -i - 0.5));
    }
    // A fine ink rule inside the margin, as on a ruled writing sheet.
    p.setPen(QPen(QColor(0x8c, 0x5a, 0x3c, 120), 0.8));
    p.drawRect(sheet.adjusted(5.5, 5.5, -5.5, -5.5));
    p.restore();
}

void paintRod(QPainter& p, const QRectF& r)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const double knob = qMin(16.0, r.height() / 8);
    const double inset = r.width() * 0.14;
    // Rosewood body.
    const QRectF body(r.left() + inset, r.top() + knob - 2, r.width() - 2 * inset, r.height() - 2 * knob + 4);
    QLinearGradient wood(body.topLeft(), body.topRight());
    wood.setColorAt(0, QColor(0x2a, 0x15, 0x0c));
    wood.setColorAt(0.3, QColor(0x7b, 0x43, 0x24));
    wood.setColorAt(0.45, QColor(0x9c, 0x5e, 0x36));
    wood.setColorAt(0.75, QColor(0x4f, 0x27, 0x14));
    wood.setColorAt(1, QColor(0x1e, 0x0e, 0x07));
    p.fillRect(body, wood);
    // Grain.
    QRandomGenerator rng(77u);
    for (int i = 0; i < 10; ++i) {
        const double x = body.left() + 1 + rng.bounded(body.width() - 2);
        p.setPen(QPen(QColor(0x1a, 0x0a, 0x04, 40 + rng.bounded(40)), 0.6));
        p.drawLine(QPointF(x, body.top()), QPointF(x + rng.bounded(2.0) - 1, body.bottom()));
    }
    // Jade knobs at both ends.
    auto paintKnob = [&](const QRectF& k) {
        QLinearGradient jade(k.topLeft(), k.topRight());
        jade.setColorAt(0, QColor(0x5f, 0x7d, 0x6a));
        jade.setColorAt(0.35, QColor(0xd7, 0xe6, 0xd2));
        jade.setColorAt(0.55, QColor(0xa9, 0xc4, 0xad));
        jade.setColorAt(1, QColor(0x3f, 0x5a, 0x49));
        QPainterPath path;
        path.addRoundedRect(k, 3, 3);
        p.fillPath(path, jade);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(0x2f, 0x45, 0x38), 0.8));
        p.drawPath(path);
        // A gilt collar where knob meets wood.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xc9, 0xa8, 0x62));
        const bool top = k.top() <= r.top() + 0.5;
        const double y = top ? k.bottom() - 1.5 : k.top() - 1.5;
        p.drawRect(QRectF(body.left() - 1, y, body.width() + 2, 3));
    };
    paintKnob(QRectF(r.left(), r.top(), r.width(), knob));
    paintKnob(QRectF(r.left(), r.bottom() - knob, r.width(), knob));
    p.restore();
}

void paintRodScroll(QPainter& p, const QRectF& r)
{
    const double rod = 18;
    paintScrollPaper(p, r.adjusted(rod - 4, 6, -(rod - 4), -6));
    paintRod(p, QRectF(r.left(), r.top(), rod, r.height()));
    paintRod(p, QRectF(r.right() - rod, r.top(), rod, r.height()));
}

void paintLightPanel(QPainter& p, const QRectF& r)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The paper fills its edge pixels whole: the window's outline is taken
    // from it, and a half-covered edge would let what lies beneath (another
    // window's hover frame) show through as a sliver.
    QPainterPath sheet;
    sheet.addRoundedRect(r, 10, 10);
    QPainterPath path;
    path.addRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, QColor(0xfb, 0xf8, 0xf0));
    g.setColorAt(1, QColor(0xef, 0xe9, 0xdb));
    p.fillPath(sheet, g);
    p.setClipPath(path);
    paintFibres(p, r, 23u, QColor(0x8a, 0x6a, 0x3a), 25);
    p.setClipping(false);
    p.setPen(QPen(QColor(0xb3, 0x9c, 0x74), 1.2));
    p.drawPath(path);
    p.setPen(QPen(QColor(0xc9, 0xa8, 0x62, 150), 0.8));
    p.drawRoundedRect(r.adjusted(5.5, 5.5, -5.5, -5.5), 7, 7);
    p.restore();
}

void paintPanelScroll(QPainter& p, const QRectF& r, const QColor& sheetColour)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const double rod = qMin(14.0, r.width() / 10);
    const QRectF sheet = r.adjusted(rod - 3, 5, -rod + 3, -5);
    p.fillRect(sheet, QColor(0xb9, 0xc8, 0xbd));
    const QRectF inner = sheet.adjusted(5, 4, -5, -4);
    QLinearGradient g(inner.topLeft(), inner.bottomRight());
    g.setColorAt(0, sheetColour.lighter(103));
    g.setColorAt(1, sheetColour.darker(104));
    p.fillRect(inner, g);
    paintFibres(p, inner, 311u, QColor(0x8a, 0x6a, 0x3a), 60);
    p.setPen(QPen(QColor(0xc9, 0xa8, 0x62), 1));
    p.drawRect(inner.adjusted(0.5, 0.5, -0.5, -0.5));
    p.restore();
    paintRod(p, QRectF(r.left(), r.top(), rod, r.height()));
    paintRod(p, QRectF(r.right() - rod, r.top(), rod, r.height()));
}

void paintBoard(QPainter& p, const QRectF& r, bool border)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF face = r.adjusted(1, 1, -1, -1);
    QPainterPath path;
    path.addRoundedRect(face, 4, 4);
    QLinearGradient g(face.topLeft(), face.bottomLeft());
    g.setColorAt(0, QColor(0xfd, 0xf9, 0xee));
    g.setColorAt(1, QColor(0xe8, 0xdc, 0xc0));
    p.fillPath(path, g);
    p.setPen(QPen(QColor(0x9a, 0x7b, 0x52), 1));
    p.drawPath(path);
    if (border)
        paintPressBorder(p, r);
    p.restore();
}

void paintTablet(QPainter& p, const QRectF& r, const QString& caption, bool border)
{
    paintBoard(p, r, false);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF face = r.adjusted(1, 1, -1, -1);
    // Cinnabar tick marks at the two ends, like the edge of a woodblock label;
    // on a small tablet they sit nearer the ends.
    const double inset = std::min(7.0, face.width() * 0.08);
    const double tick = std::min(4.0, face.height() * 0.25);
    p.setPen(QPen(kCinnabar, 1.6, Qt::SolidLine, Qt::RoundCap));
    const double cy = face.center().y();
    p.drawLine(QPointF(face.left() + inset, cy - tick), QPointF(face.left() + inset, cy + tick));
    p.drawLine(QPointF(face.right() - inset, cy - tick), QPointF(face.right() - inset, cy + tick));

    // The caption stays clear of the ticks: wide spacing for two characters
    // where there is room, else tighter, else a smaller size.
    const QRectF room = face.adjusted(inset + 5, 1, -(inset + 5), -1);
    QFont f = serif(11, QFont::DemiBold);
    int pixels = std::min(QFontInfo(f).pixelSize(), std::max(9, static_cast<int>(room.height()) - 1));
    f.setPixelSize(pixels);
    double spacing = caption.size() <= 2 ? 6 : 1;
    auto wide = [&] {
        f.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
        // Letter spacing also follows the last character; it takes no room.
        return QFontMetricsF(f).horizontalAdvance(caption) - spacing;
    };
    while (wide() > room.width() && spacing > 0)
        spacing = std::max(0.0, spacing - 1);
    while (wide() > room.width() && pixels > 9)
        f.setPixelSize(--pixels);
    p.setPen(kInk);
    p.setFont(f);
    p.drawText(room.translated(spacing / 2, 0), Qt::AlignCenter, caption);
    if (border)
        paintPressBorder(p, r);
    p.restore();
}

void paintSeal(QPainter& p, const QRectF& r, const QString& caption, bool border)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF face = r.adjusted(1, 1, -1, -1);
    QPainterPath path;
    path.addRoundedRect(face, 3, 3);
    QLinearGradient g(face.topLeft(), face.bottomRight());
    g.setColorAt(0, kCinnabar.lighter(112));
    g.setColorAt(1, kCinnabar.darker(110));
    p.fillPath(path, g);
    // The worn edge of a stone seal: a pale inner line, cut differently for
    // each rhyme book so that the seal alone tells which book is active.
    const QColor edge(0xf6, 0xe6, 0xd0, 170);
    p.setPen(QPen(edge, 1));
    p.setBrush(Qt::NoBrush);
    const QRectF inner = face.adjusted(2.5, 2.5, -2.5, -2.5);
    if (caption == QStringLiteral("平水韵")) {
        // A double border, as on an old woodblock seal.
        p.drawRect(inner);
        p.setPen(QPen(edge, 0.7));
        p.drawRect(inner.adjusted(2, 2, -2, -2));
    } else if (caption == QStringLiteral("词林正韵")) {
        // Corners cut off.
        const double c = 4;
        QPainterPath cut;
        cut.moveTo(inner.left() + c, inner.top());
        cut.lineTo(inner.right() - c, inner.top());
        cut.lineTo(inner.right(), inner.top() + c);
        cut.lineTo(inner.right(), inner.bottom() - c);
        cut.lineTo(inner.right() - c, inner.bottom());
        cut.lineTo(inner.left() + c, inner.bottom());
        cut.lineTo(inner.left(), inner.bottom() - c);
        cut.lineTo(inner.left(), inner.top() + c);
        cut.closeSubpath();
        p.drawPath(cut);
    } else if (caption == QStringLiteral("中华通韵")) {
        // Round ends, like a pebble seal.
        p.drawRoundedRect(inner, inner.height() / 2, inner.height() / 2);
    } else {
        p.drawRoundedRect(inner, 2, 2);
    }
    p.setPen(QColor(0xfb, 0xf1, 0xe1));
    QFont f = serif(10.5, QFont::Bold);
    f.setLetterSpacing(QFont::AbsoluteSpacing, caption.size() <= 3 ? 3 : 1);
    p.setFont(f);
    p.drawText(face, Qt::AlignCenter, caption);
    if (border)
        paintPressBorder(p, r);
    p.restore();
}

void paintCloseMark(QPainter& p, const QRectF& r)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const double d = qMin(r.width(), r.height()) - 1;
    const QRectF disc(r.center().x() - d / 2, r.center().y() - d / 2, d, d);
    QRadialGradient g(disc.center() - QPointF(d / 5, d / 5), d);
    g.setColorAt(0, kCinnabar.lighter(125));
    g.setColorAt(1, kCinnabar.darker(115));
    p.setBrush(g);
    p.setPen(QPen(kCinnabar.darker(140), 0.8));
    p.drawEllipse(disc);
    p.setPen(QPen(QColor(0xfb, 0xf1, 0xe1), qMax(1.2, d / 9), Qt::SolidLine, Qt::RoundCap));
    const double k = d * 0.22;
    const QPointF c = disc.center();
    p.drawLine(c + QPointF(-k, -k), c + QPointF(k, k));
    p.drawLine(c + QPointF(-k, k), c + QPointF(k, -k));
    p.restore();
}

void paintKeyboard(QPainter& p, const QRectF& r, const QVector<QRectF>& keys, const QStringList& captions)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    outline.addRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    QLinearGradient wood(r.topLeft(), r.bottomLeft());
    wood.setColorAt(0, QColor(0x6b, 0x3d, 0x22));
    wood.setColorAt(1, QColor(0x45, 0x24, 0x13));
    p.fillPath(outline, wood);
    // The text strip along the top.
    const QRectF strip(r.left() + 6, r.top() + 6, r.width() - 12, 22);
    p.fillRect(strip, kPaper);
    p.setPen(kInk);
    p.setFont(serif(8.5));
    p.drawText(strip, Qt::AlignCenter, QStringLiteral("拼音首字母"));
    for (int i = 0; i < keys.size(); ++i) {
        const QRectF k = keys[i].adjusted(1, 1, -1, -1);
        QLinearGradient g(k.topLeft(), k.bottomLeft());
        g.setColorAt(0, QColor(0xfb, 0xf5, 0xe6));
        g.setColorAt(1, QColor(0xe2, 0xd3, 0xb2));
        QPainterPath key;
        key.addRoundedRect(k, 3, 3);
        p.fillPath(key, g);
        p.setPen(QPen(QColor(0x2a, 0x15, 0x0c), 0.8));
        p.drawPath(key);
        p.setPen(captions[i].size() > 1 ? kCinnabar : kInk);
        p.setFont(serif(captions[i].size() > 1 ? 9 : 10, QFont::DemiBold));
        p.drawText(k, Qt::AlignCenter, captions[i]);
    }
    p.restore();
}

}  // namespace quillora::shell::art
