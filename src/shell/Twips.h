#pragma once

#include <QRect>
#include <QRgb>

namespace quillora::shell {

// Every position and size in the windows is given in twips; 15 make a pixel at
// 96 dpi (Qt's device-independent pixel, so high-density screens scale it).
inline constexpr int kTwipsPerPixel = 15;

// Rounds half away from zero, so park positions such as -2000 map symmetrically.
constexpr int px(int twips)
{
    return twips >= 0 ? (twips + kTwipsPerPixel / 2) / kTwipsPerPixel
                      : -((-twips + kTwipsPerPixel / 2) / kTwipsPerPixel);
}

constexpr int twips(int pixels)
{
    return pixels * kTwipsPerPixel;
}

// Converts the edges rather than the size, so controls that touch in twips touch on screen.
inline QRect pxRect(int left, int top, int width, int height)
{
    return QRect(px(left), px(top), px(left + width) - px(left), px(top + height) - px(top));
}

// Pure blue (&HFF0000): wherever a window shows it, the window is see-through.
inline constexpr QRgb kKeyColour = 0xff0000ff;

}  // namespace quillora::shell
