#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>
#include <QVector>

class QPainter;

namespace quillora::shell::art {

// The house palette: ink, cinnabar, rice paper, rosewood.
inline const QColor kInk {0x2b, 0x21, 0x18};
inline const QColor kCinnabar {0xb0, 0x30, 0x22};
inline const QColor kPaper {0xf4, 0xec, 0xd8};

// The text boxes laid on the scroll paper.
inline const QString kBoxStyle =
    QStringLiteral("background: rgba(255, 252, 243, 235); color: #2b2118; border: 1px solid #a08a66;"
                   " selection-background-color: #b03022; selection-color: #f4ecd8;");
// The same box, opaque, for boxes laid over a caption of their own.
inline const QString kOpaqueBoxStyle =
    QString(kBoxStyle).replace(QStringLiteral("rgba(255, 252, 243, 235)"), QStringLiteral("#fffcf3"));

// Noto Serif CJK SC stands in for the 宋体 of the original screens.
QFont serif(qreal pointSize, int weight = QFont::Normal);

// `base`, made smaller where needed so that `text` fits `width` pixels
// (long titles in fixed list cells), but never below 7 points.
QFont fittingFont(const QFont& base, const QString& text, int width);

// A handscroll: mounting silk round a sheet of rice paper.
void paintScrollPaper(QPainter& p, const QRectF& r);
// One vertical scroll rod with its end knobs, filling r.
void paintRod(QPainter& p, const QRectF& r);
// The scroll paper with both rods inside r: one picture, so a press anywhere
// on it drags the window (the knowledge, library and character windows).
void paintRodScroll(QPainter& p, const QRectF& r);
// The plain light panel of the pattern-book and works windows.
void paintLightPanel(QPainter& p, const QRectF& r);
// A small panel: a sheet between two short rods (the menu and message panels).
void paintPanelScroll(QPainter& p, const QRectF& r, const QColor& sheet);
// A picture button: a paper tablet with its caption; border = the thin press border.
void paintTablet(QPainter& p, const QRectF& r, const QString& caption, bool border);
// The tablet's paper face without ticks or caption: the ground of a small panel.
void paintBoard(QPainter& p, const QRectF& r, bool border);
// A cinnabar seal with its caption in paper colour (the rhyme-book buttons);
// each rhyme book's seal has an inner border of its own.
void paintSeal(QPainter& p, const QRectF& r, const QString& caption, bool border);
// The small close picture: a cinnabar disc with a pale cross.
void paintCloseMark(QPainter& p, const QRectF& r);
// The letter keyboard picture; keys are the key rectangles and their captions.
void paintKeyboard(QPainter& p, const QRectF& r, const QVector<QRectF>& keys, const QStringList& captions);

}  // namespace quillora::shell::art
