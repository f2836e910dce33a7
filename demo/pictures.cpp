// SPDX-License-Identifier: MIT
#include "pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace talvixvf {
namespace {

// The 16 colours of the classic desktop palette.
QList<QRgb> SixteenColours() {
  return {0xFF000000, 0xFF800000, 0xFF008000, 0xFF808000, 0xFF000080, 0xFF800080,
          0xFF008080, 0xFFC0C0C0, 0xFF808080, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00,
          0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF};
}

QImage Reduce(const QImage& image, int colours) {
  if (colours == 2) return image.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
  QList<QRgb> table = SixteenColours();
  if (colours == 8)
    table = {0xFF000000, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00,
             0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF};
  return image.convertToFormat(QImage::Format_Indexed8, table, Qt::ThresholdDither);
}

// A file sheet with a folded corner and text lines, the motif of the
// program: Shift-JIS record files.
void DrawSheet(QPainter& p, const QRectF& r, QColor paper, QColor ink) {
  const double fold = r.width() * 0.28;
  QPainterPath sheet;
  sheet.moveTo(r.left(), r.top());
  sheet.lineTo(r.right() - fold, r.top());
  sheet.lineTo(r.right(), r.top() + fold);
  sheet.lineTo(r.right(), r.bottom());
  sheet.lineTo(r.left(), r.bottom());
  sheet.closeSubpath();
  p.setPen(QPen(Qt::black, std::max(1.0, r.width() / 24)));
  p.setBrush(paper);
  p.drawPath(sheet);
  p.drawLine(QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold));
  p.drawLine(QPointF(r.right() - fold, r.top() + fold), QPointF(r.right(), r.top() + fold));
  p.setPen(QPen(ink, std::max(1.0, r.height() / 16)));
  const double step = (r.height() - fold) / 5;
  for (int i = 1; i <= 4; ++i) {
    const double y = r.top() + fold + step * i - step / 2;
    const double right = r.right() - r.width() * (i % 2 ? 0.15 : 0.35);
    p.drawLine(QPointF(r.left() + r.width() * 0.15, y), QPointF(right, y));
  }
}

QImage DrawProgramIcon(int size) {
  QImage image(size, size, QImage::Format_ARGB32);
  image.fill(0xFF008080);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, false);
  const double s = size;
  DrawSheet(p, QRectF(s * 0.08, s * 0.06, s * 0.5, s * 0.62), Qt::white, QColor(0x0000FF));
  DrawSheet(p, QRectF(s * 0.42, s * 0.32, s * 0.5, s * 0.62), QColor(0xFFFF00), QColor(0xFF0000));
  return image;
}

// Each window its own colour and mark, so that windows tell apart on the
// task bar.
QColor WindowColour(std::string_view window) {
  unsigned hash = 2166136261u;
  for (char c : window) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  const QList<QRgb> colours = SixteenColours();
  // Skip black, grey and white, which the sheet itself uses.
  static const int usable[] = {1, 2, 3, 4, 5, 6, 9, 10, 11, 12, 13, 14};
  return QColor(colours[usable[hash % 12]]);
}

QImage DrawWindowIcon(std::string_view window) {
  QImage image(32, 32, QImage::Format_ARGB32);
  image.fill(WindowColour(window));
  QPainter p(&image);
  DrawSheet(p, QRectF(6, 3, 20, 26), Qt::white, Qt::black);
  p.setPen(Qt::black);
  QFont font;
  font.setPixelSize(9);
  font.setBold(true);
  p.setFont(font);
  const QString mark = QString::fromUtf8(window.data(), static_cast<qsizetype>(window.size()));
  p.drawText(QRect(0, 18, 32, 12), Qt::AlignCenter, mark.left(4));
  return image;
}

QImage DrawMenuPicture(std::string_view menu) {
  const bool files = menu == "FileMain";
  const QSize size = files ? QSize(640, 477) : QSize(634, 508);
  const QColor base = files ? QColor(0x0000FF) : QColor(0xFF0000);
  QImage image(size, QImage::Format_ARGB32);
  QPainter p(&image);
  QLinearGradient shade(0, 0, size.width(), size.height());
  shade.setColorAt(0, base.darker(250));
  shade.setColorAt(1, base);
  p.fillRect(image.rect(), shade);
  // Rows of faint record lines, like the text files the functions work on.
  p.setPen(QPen(base.lighter(140), 1));
  for (int y = 12; y < size.height(); y += 18)
    for (int x = 8; x < size.width(); x += 64) {
      const int length = 20 + static_cast<int>((x * 7 + y * 13) % 36);
      p.drawLine(x, y, x + length, y);
    }
  // A column of sheets along the left edge, beside the menu rows.
  for (int i = 0; i < 5; ++i)
    DrawSheet(p, QRectF(10, 52 + i * 72, 22, 28), base.lighter(170), base.darker(150));
  return image;
}

}  // namespace

QImage ProgramIconImage(int size, int colours) { return Reduce(DrawProgramIcon(size), colours); }

QImage WindowIconImage(std::string_view window) { return Reduce(DrawWindowIcon(window), 16); }

QImage MenuPictureImage(std::string_view menu) {
  return DrawMenuPicture(menu).convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
}

QIcon ProgramIcon() {
  QIcon icon;
  // 32 x 32 in 16 colours first: the image a desktop picks at that size.
  icon.addPixmap(QPixmap::fromImage(ProgramIconImage(32, 16)));
  icon.addPixmap(QPixmap::fromImage(ProgramIconImage(64, 16)));
  return icon;
}

QIcon WindowIcon(std::string_view window) {
  return QIcon(QPixmap::fromImage(WindowIconImage(window)));
}

QPixmap MenuPicture(std::string_view menu) { return QPixmap::fromImage(MenuPictureImage(menu)); }

}  // namespace talvixvf
