// Draws every picture of Vornax and the frames of the splash video.
//   assetgen <assets dir>
// The same run always gives the same bytes: no clock, no random source, fixed fonts.
// Every picture and glyph strip is drawn twice: "name.jpg" at its size on the screen and
// "name@2x.jpg" with twice the pixels for dense screens (the program picks it from a device
// pixel ratio above 1). Both come from the same drawing in the picture's own coordinates.
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QString>
#include <QTextStream>
#include <cmath>
#include <cstdio>

#include "screens/selection_captions.h"

namespace {

// Output directory taken from the command line; Save and VideoFrames build every path on it, so
// main sets it before any drawing function runs.
QString g_out;
// Canvas reads this for the pixel size and Save reads it for the file name, so an image must be
// saved under the same value it was created with.
qreal g_scale = 1;  // 2 while drawing the @2x twins

const QColor kNavy(13, 27, 62);
const QColor kDeep(23, 55, 94);
const QColor kGold(242, 182, 50);
const QColor kSky(127, 178, 229);
// Only 22 of 255 alpha, so a panel tints whatever is under it; on the opaque canvases this blends
// into the backdrop rather than leaving transparency.
const QColor kPanel(255, 255, 255, 22);

// The family is asked for by name; the pixel size, not a point size, keeps text the same number of
// logical pixels whatever the screen.
QFont Font(int px, bool bold = true, const char* family = "Liberation Sans") {
  QFont f(QString::fromLatin1(family));
  f.setPixelSize(px);
  f.setBold(bold);
  f.setStyleStrategy(QFont::PreferAntialias);
  return f;
}

// A picture of w × h on the screen; at g_scale 2 it has four times the pixels and a painter on
// it still draws in the w × h coordinates.
QImage Canvas(int w, int h) {
  // Canvas(80, 160) at g_scale 2 gives a 160 × 320 image, and the device pixel ratio of 2 lets
  // painters keep using 80 × 160 coordinates. The opaque navy fill means no picture has
  // transparent pixels.
  QImage img(qRound(w * g_scale), qRound(h * g_scale), QImage::Format_RGB32);
  img.setDevicePixelRatio(g_scale);
  img.fill(kNavy);
  return img;
}

void Save(const QImage& img, const QString& name) {
  QString file = name;
  if (g_scale != 1) file.insert(file.lastIndexOf('.'), QString("@%1x").arg(g_scale));
  const QString path = g_out + "/" + file;
  const bool jpg = name.endsWith(".jpg");
  // The format follows the extension: ".jpg" gives JPEG, ".png" gives PNG, and every other name
  // (the ".bmp" glyph strips) is written as BMP.
  const char* format = jpg ? "JPG" : name.endsWith(".png") ? "PNG" : "BMP";
  // JPEGs are written at quality 92; -1 leaves the other formats at the library's default. Any
  // failed write ends the run with status 1.
  if (!img.save(path, format, jpg ? 92 : -1)) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    std::exit(1);
  }
}

void Text(QPainter& p, const QRectF& r, const QString& s, int px, const QColor& c,
          int align = Qt::AlignCenter, bool bold = true) {
  p.setFont(Font(px, bold));
  p.setPen(c);
  p.drawText(r, align, s);
}

// Text with a soft dark shadow, for titles on the backgrounds.
void ShadowText(QPainter& p, const QRectF& r, const QString& s, int px, const QColor& c,
                int align = Qt::AlignCenter, const char* family = "Liberation Sans") {
  p.setFont(Font(px, true, family));
  // The shadow is drawn first, 2 pixels right and down at alpha 150, so the coloured text lies on
  // top of it.
  p.setPen(QColor(0, 0, 0, 150));
  p.drawText(r.translated(2, 2), align, s);
  p.setPen(c);
  p.drawText(r, align, s);
}

void Backdrop(QPainter& p, int w, int h) {
  // The end point at 0.3 w across makes the gradient run slightly diagonally from the deep blue
  // top left to navy at the bottom.
  QLinearGradient g(0, 0, w * 0.3, h);
  g.setColorAt(0, kDeep);
  g.setColorAt(1, kNavy);
  p.fillRect(0, 0, w, h, g);
  // A faint engineering grid.
  p.setPen(QColor(255, 255, 255, 14));
  // Lines every 24 logical pixels; on an @2x canvas they fall every 48 real pixels, so both twins
  // show the same grid.
  for (int x = 0; x < w; x += 24) p.drawLine(x, 0, x, h);
  for (int y = 0; y < h; y += 24) p.drawLine(0, y, w, y);
}

void Panel(QPainter& p, const QRectF& r, const QColor& edge = QColor(127, 178, 229, 120)) {
  // Antialiasing, pen and brush stay set on the painter after return, so callers that draw next
  // inherit them unless they set their own.
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(edge, 1.5));
  p.setBrush(kPanel);
  p.drawRoundedRect(r, 10, 10);
}

enum class Look { Normal, Active, Pressed, Inactive, Highlight, Danger };

// A flat-gradient button face filling the whole image.
QImage Button(int w, int h, const QString& label, Look look, int px = 17) {
  QImage img = Canvas(w, h);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  QColor top, bottom, edge, ink;
  // Every Look has a case, so the four colours are always set before the gradient uses them.
  switch (look) {
    case Look::Normal:
      top = QColor(58, 112, 168);
      bottom = QColor(29, 63, 102);
      edge = kSky;
      ink = Qt::white;
      break;
    case Look::Active:
      top = QColor(255, 214, 110);
      bottom = QColor(219, 150, 30);
      edge = QColor(255, 240, 190);
      ink = QColor(40, 25, 0);
      break;
    case Look::Pressed:
      top = QColor(20, 44, 74);
      bottom = QColor(36, 78, 122);
      edge = kGold;
      ink = kGold;
      break;
    case Look::Inactive:
      top = QColor(38, 52, 78);
      bottom = QColor(24, 34, 54);
      edge = QColor(90, 110, 140);
      ink = QColor(170, 185, 205);
      break;
    case Look::Highlight:
      top = QColor(120, 200, 120);
      bottom = QColor(40, 130, 60);
      edge = QColor(210, 255, 210);
      ink = Qt::white;
      break;
    case Look::Danger:
      top = QColor(200, 70, 60);
      bottom = QColor(130, 30, 30);
      edge = QColor(255, 180, 170);
      ink = Qt::white;
      break;
  }
  QLinearGradient g(0, 0, 0, h);
  g.setColorAt(0, top);
  g.setColorAt(1, bottom);
  p.setPen(QPen(edge, 1.5));
  p.setBrush(g);
  // Inset by 1 pixel so the 1.5-pixel edge stroke stays inside the image instead of being clipped
  // at the borders.
  p.drawRoundedRect(QRectF(1, 1, w - 2, h - 2), 6, 6);
  // 4 pixels of padding on each side keep the label off the rounded edge; text longer than w − 8
  // is not shrunk.
  Text(p, QRectF(4, 0, w - 8, h), label, px, ink);
  return img;
}

// The black box in perspective; `glow` 0..1 lights its edges while it works.
void DrawBox(QPainter& p, QPointF at, double size, double glow, const QString& mark,
             double edgeWidth = 1.5) {
  p.setRenderHint(QPainter::Antialiasing);
  // d is the depth offset of the receding faces: for size 46, d = 16.1, so the box spans 62.1
  // pixels across and reaches 16.1 above `at`.
  const double s = size, d = size * 0.35;
  const QPointF a = at;
  // The front face is the square from `at`; the top and side are parallelograms shifted by (d,
  // −d), which gives the perspective.
  QPolygonF front({a, a + QPointF(s, 0), a + QPointF(s, s), a + QPointF(0, s)});
  QPolygonF top({a, a + QPointF(d, -d), a + QPointF(s + d, -d), a + QPointF(s, 0)});
  QPolygonF side(
      {a + QPointF(s, 0), a + QPointF(s + d, -d), a + QPointF(s + d, s - d), a + QPointF(s, s)});
  // With glow the edges go from orange toward yellow: green is 150 + 80 × glow, so glow 1 gives
  // (255, 230, 40). Without glow they are a muted blue.
  const QColor edge = glow > 0 ? QColor(255, 150 + int(80 * glow), 40) : QColor(120, 150, 190);
  // Any glow above 0 forces a 2.5-pixel edge, so edgeWidth only counts for an unlit box.
  p.setPen(QPen(edge, glow > 0 ? 2.5 : edgeWidth));
  p.setBrush(QColor(24, 24, 30));
  p.drawPolygon(front);
  p.setBrush(QColor(48, 50, 62));
  p.drawPolygon(top);
  p.setBrush(QColor(10, 10, 14));
  p.drawPolygon(side);
  // The glow is a second fill over the front face, fading from alpha 150 × glow at its centre to
  // none at 0.6 of the size, and is painted after the edges.
  if (glow > 0) {
    QRadialGradient rg(a + QPointF(s / 2, s / 2), s * 0.6);
    rg.setColorAt(0, QColor(255, 170, 50, int(150 * glow)));
    rg.setColorAt(1, QColor(255, 170, 50, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(rg);
    p.drawPolygon(front);
  }
  // The mark is sized from the box: size 46 gives a 28-pixel font, centred in the front square.
  p.setFont(Font(int(s * 0.62)));
  p.setPen(glow > 0 ? QColor(255, 230, 160) : kGold);
  p.drawText(QRectF(a, QSizeF(s, s)), Qt::AlignCenter, mark);
}

void DrawBroom(QPainter& p, QPointF handleTop, double angle, double sweep) {
  // save and restore keep the translate and rotate local, so the caller's painter is unchanged
  // afterward.
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.translate(handleTop);
  p.rotate(angle);
  p.setPen(QPen(QColor(150, 95, 45), 5, Qt::SolidLine, Qt::RoundCap));
  // Handle from 0 to 62, red band from 60 to 68, bristles from 68 to 100, all along the rotated
  // axis; sweep moves only the bristles' far edge sideways.
  p.drawLine(QPointF(0, 0), QPointF(0, 62));
  p.setPen(QPen(QColor(90, 60, 30), 2));
  p.setBrush(QColor(180, 40, 40));
  p.drawRect(QRectF(-9, 60, 18, 8));
  QPainterPath bristles;
  bristles.moveTo(-9, 68);
  bristles.lineTo(9, 68);
  bristles.lineTo(20 + sweep, 100);
  bristles.lineTo(-20 + sweep, 100);
  bristles.closeSubpath();
  p.setPen(QPen(QColor(160, 120, 20), 1));
  p.setBrush(QColor(236, 196, 80));
  p.drawPath(bristles);
  p.setPen(QPen(QColor(170, 130, 30), 1));
  // Nine strands (i = −16 … 16 in steps of 4) fan out from a narrow root to the full width at the
  // swept tip.
  for (int i = -16; i <= 16; i += 4) p.drawLine(QPointF(i * 0.45, 69), QPointF(i + sweep, 99));
  p.restore();
}

// The four 80 x 160 box-and-broom pictures.
void BoxPictures() {
  // kind chooses the drawing: 0 is the plain box, 1 the glowing box with waves, 2 the still broom,
  // and 3 the sweeping broom with dust.
  struct Pic {
    const char* file;
    int kind;
    const char* caption;
  } pics[] = {{"b3_kn_01.jpg", 0, "ПУСК"},
              {"b3_kn_02.jpg", 1, "работаю"},
              {"b3_kn_03.jpg", 2, "ОЧИСТКА"},
              {"b3_kn_04.jpg", 3, "чищу"}};
  for (const Pic& pic : pics) {
    QImage img = Canvas(80, 160);
    QPainter p(&img);
    QLinearGradient g(0, 0, 0, 160);
    g.setColorAt(0, QColor(30, 62, 104));
    g.setColorAt(1, QColor(16, 34, 64));
    p.setRenderHint(QPainter::Antialiasing);
    // Odd kinds get a gold rim and even kinds a sky rim; the caption below uses the same split.
    p.setPen(QPen(pic.kind % 2 ? kGold : kSky, 2));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(1, 1, 78, 158), 10, 10);
    if (pic.kind == 0) DrawBox(p, QPointF(12, 42), 46, 0, "?");
    if (pic.kind == 1) {
      DrawBox(p, QPointF(12, 42), 46, 1, "?");
      p.setPen(QPen(kGold, 2));
      // Three arcs, each wider and higher than the last, all centred on x = 40; the angles are in
      // sixteenths of a degree, so each arc starts at 30° and spans 120° over the box.
      for (int i = 0; i < 3; ++i)
        p.drawArc(QRectF(30 - 8 * i, 10 - 3 * i, 20 + 16 * i, 12 + 6 * i), 30 * 16, 120 * 16);
    }
    // Each broom centred on its 80-pixel panel: tilted, its bristles reach about 50 pixels
    // to one side of the handle's top.
    if (pic.kind == 2) DrawBroom(p, QPointF(64, 12), 18, 0);
    if (pic.kind == 3) {
      // Tilted the other way from kind 2, with the bristles pushed 6 pixels left, so the broom
      // looks like it is in mid-stroke.
      DrawBroom(p, QPointF(16, 12), -22, -6);
      p.setPen(QPen(QColor(255, 255, 255, 140), 1.5));
      for (int i = 0; i < 4; ++i)
        p.drawLine(QPointF(48 + 5 * i, 96 + 5 * i), QPointF(62 + 5 * i, 96 + 5 * i));
      p.setBrush(QColor(200, 190, 170, 160));
      p.setPen(Qt::NoPen);
      // Six dust specks stepped 9 pixels apart, their heights cycling through 114, 117, 120.
      for (int i = 0; i < 6; ++i) p.drawEllipse(QPointF(14 + 9 * i, 114 + (i % 3) * 3), 2.5, 2.5);
    }
    // Odd kinds get a smaller 13-pixel gold caption, even kinds a 15-pixel white one, in the band
    // under the picture.
    Text(p, QRectF(0, 124, 80, 28), QString::fromUtf8(pic.caption), pic.kind % 2 ? 13 : 15,
         pic.kind % 2 ? kGold : Qt::white);
    // Painting is ended before the save, so every stroke is in the image when Save writes it.
    p.end();
    Save(img, QString::fromLatin1(pic.file));
  }
}

// The image at index i of a four-glyph strip: up, disabled, down, held down.
void Glyphs(const char* file, QColor lamp, bool square) {
  // Each cell is 25 logical pixels square, so a strip is 100 × 25, or 200 × 50 at scale 2.
  const int n = 25;
  QImage img = Canvas(4 * n, n);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  for (int i = 0; i < 4; ++i) {
    const QRectF cell(i * n, 0, n, n);
    // Cell 0: the lamp colour darkened by 260. Cell 1: grey, where darker(100) leaves it
    // unchanged. Cell 2: the plain lamp colour. Cell 3: the lamp darkened by a further 125.
    const bool down = i >= 2, disabled = i == 1;
    QColor face = disabled ? QColor(110, 115, 125) : lamp;
    if (!down) face = face.darker(disabled ? 100 : 260);
    if (i == 3) face = face.darker(125);
    QLinearGradient bezel(cell.topLeft(), cell.bottomLeft());
    // The bezel gradient is reversed for the down cells, light at the bottom instead of the top,
    // so they look pressed in.
    bezel.setColorAt(0, down ? QColor(20, 30, 50) : QColor(170, 190, 215));
    bezel.setColorAt(1, down ? QColor(150, 170, 200) : QColor(20, 30, 50));
    p.setPen(Qt::NoPen);
    p.setBrush(bezel);
    const QRectF outer = cell.adjusted(1, 1, -1, -1), inner = cell.adjusted(4, 4, -4, -4);
    QRadialGradient glow(inner.center() - QPointF(2, 2), n * 0.5);
    // The glow centre is moved 2 pixels up and left; lit cells brighten it by 170 and the others
    // only by 120.
    glow.setColorAt(0, down && !disabled ? face.lighter(170) : face.lighter(120));
    glow.setColorAt(1, face);
    if (square) {
      p.drawRoundedRect(outer, 4, 4);
      p.setBrush(glow);
      p.drawRoundedRect(inner, 3, 3);
    } else {
      p.drawEllipse(outer);
      p.setBrush(glow);
      p.drawEllipse(inner);
    }
    if (down && !disabled) {  // lit lamp halo dot
      p.setBrush(QColor(255, 255, 255, 170));
      p.drawEllipse(inner.center() - QPointF(3, 3), 2.2, 2.2);
    }
  }
  Save(img, QString::fromLatin1(file));
}

// The glyph strips of the selection screen's buttons.
void GlyphStrips() {
  // The names end in ".bmp", so Save writes these strips as BMP; only the last is drawn with
  // square faces.
  Glyphs("kn_int.bmp", QColor(80, 230, 120), false);
  Glyphs("kn_out.bmp", QColor(90, 190, 255), false);
  Glyphs("kn_ur.bmp", QColor(255, 190, 60), false);
  Glyphs("kn_ytv.bmp", QColor(255, 110, 90), true);
}

void Backgrounds() {
  {  // Splash
    // Splash background at 792 × 542: title, subtitle, a framed panel, the box, a bullet list and
    // a bottom hint strip.
    QImage img = Canvas(792, 542);
    QPainter p(&img);
    Backdrop(p, 792, 542);
    p.setRenderHint(QPainter::Antialiasing);
    ShadowText(p, QRectF(0, 12, 792, 80), QString::fromUtf8("ВОРНАКС"), 64, kGold, Qt::AlignCenter,
               "Liberation Serif");
    Text(p, QRectF(0, 80, 792, 26), QString::fromUtf8("обучающая среда «Чёрные ящики»"), 20, kSky);
    Panel(p, QRectF(340, 115, 340, 260), QColor(242, 182, 50, 160));
    DrawBox(p, QPointF(120, 210), 90, 0, "?");
    // Drawn left aligned, 26 pixels apart, from y = 390.
    const QString lines[] = {QString::fromUtf8("128 ящиков со скрытым правилом"),
                             QString::fromUtf8("от одного до трёх входов"),
                             QString::fromUtf8("один или два выхода"),
                             QString::fromUtf8("три уровня сложности")};
    for (int i = 0; i < 4; ++i)
      Text(p, QRectF(40, 390 + 26 * i, 420, 24), QString::fromUtf8("•  ") + lines[i], 17, Qt::white,
           Qt::AlignLeft | Qt::AlignVCenter, false);
    Text(p, QRectF(470, 400, 300, 60),
         QString::fromUtf8("Наблюдайте, выдвигайте гипотезы,\nпроверяйте их на ящике"), 16,
         QColor(200, 220, 245), Qt::AlignRight | Qt::AlignVCenter, false);
    // The dark strip under the hint is translucent, so the grid still shows faintly through it.
    p.fillRect(QRectF(0, 500, 792, 42), QColor(0, 0, 0, 90));
    Text(p, QRectF(0, 500, 792, 42), QString::fromUtf8("Пробел — пропустить заставку"), 16,
         QColor(220, 230, 245));
    Save(img, "zast_86.jpg");
  }
  {  // Selection
    QImage img = Canvas(795, 541);
    QPainter p(&img);
    Backdrop(p, 795, 541);
    p.setRenderHint(QPainter::Antialiasing);
    ShadowText(p, QRectF(24, 12, 760, 44), QString::fromUtf8("Ворнакс · выбор чёрного ящика"), 30,
               kGold, Qt::AlignLeft | Qt::AlignVCenter, "Liberation Serif");
    // Draws a panel and puts its gold title inside, 14 pixels from its left edge.
    auto section = [&](QRectF r, const char* title) {
      Panel(p, r);
      Text(p, QRectF(r.left() + 14, r.top() + 6, r.width() - 20, 26), QString::fromUtf8(title), 18,
           kGold, Qt::AlignLeft | Qt::AlignVCenter);
    };
    // The captions of the buttons whose names start with `prefix`.
    auto captions = [&](const char* prefix) {
      // Positions and font sizes come from the shared kSelectionCaptions table; each entry whose
      // control name starts with the prefix gets a 160 × 25 text box at its own left and top.
      for (const vornax::SelectionCaption& c : vornax::kSelectionCaptions)
        if (QByteArray(c.control).startsWith(prefix))
          Text(p, QRectF(c.left, c.top, 160, 25), QString::fromUtf8(c.text), c.px, Qt::white,
               Qt::AlignLeft | Qt::AlignVCenter);
    };
    section(QRectF(30, 68, 440, 118), "Количество входов");
    captions("SB_int");
    section(QRectF(30, 236, 440, 118), "Количество выходов");
    captions("SB_out");
    section(QRectF(30, 404, 440, 80), "Уровень сложности");
    captions("SB_ur");
    Panel(p, QRectF(516, 60, 257, 425), QColor(242, 182, 50, 150));
    Text(p, QRectF(528, 64, 233, 28), QString::fromUtf8("Ящики группы"), 18, kGold,
         Qt::AlignLeft | Qt::AlignVCenter);
    p.fillRect(QRectF(0, 496, 795, 45), QColor(0, 0, 0, 80));
    // The bottom-row captions are drawn over the dark strip laid down just before them.
    for (const char* bottom : {"SB_ytv", "SB_zvuk", "SB_exit"}) captions(bottom);
    Save(img, "otkr_86.jpg");
  }
  {  // Workbench
    QImage img = Canvas(792, 542);
    QPainter p(&img);
    Backdrop(p, 792, 542);
    p.setRenderHint(QPainter::Antialiasing);
    // A dark band across the top, with a right-aligned label ending at x = 686.
    p.fillRect(QRectF(0, 0, 792, 34), QColor(0, 0, 0, 90));
    Text(p, QRectF(560, 5, 126, 24), QString::fromUtf8("Ящик №"), 18, kSky,
         Qt::AlignRight | Qt::AlignVCenter);
    Panel(p, QRectF(8, 44, 354, 222));
    Panel(p, QRectF(460, 44, 326, 222));
    // Pipes from the inputs into the box and from the box to the outputs.
    p.setPen(QPen(kGold, 3, Qt::SolidLine, Qt::RoundCap));
    // Short gold stubs between the two upper panels; the second ends in an arrowhead whose tip is
    // at (468, 95).
    p.drawLine(QPointF(352, 95), QPointF(366, 95));
    p.drawLine(QPointF(450, 95), QPointF(468, 95));
    p.setBrush(kGold);
    p.drawPolygon(QPolygonF({QPointF(468, 95), QPointF(461, 90), QPointF(461, 100)}));
    Panel(p, QRectF(8, 306, 354, 189), QColor(127, 178, 229, 70));
    Panel(p, QRectF(384, 306, 400, 189), QColor(127, 178, 229, 70));
    Text(p, QRectF(30, 380, 310, 40), QString::fromUtf8("Протокол тестирования скрыт"), 15,
         QColor(127, 150, 180), Qt::AlignCenter, false);
    Text(p, QRectF(400, 380, 370, 40), QString::fromUtf8("Протокол проверки гипотезы скрыт"), 15,
         QColor(127, 150, 180), Qt::AlignCenter, false);
    Save(img, "pole_86.jpg");
  }
}

void WorkbenchPictures() {
  // Active and inactive faces of the two mode buttons; the even numbers are the inactive ones.
  Save(Button(205, 32, QString::fromUtf8("Тестирование"), Look::Active, 18), "b3_tp_01.jpg");
  Save(Button(205, 32, QString::fromUtf8("Тестирование"), Look::Inactive, 18), "b3_tp_02.jpg");
  Save(Button(310, 32, QString::fromUtf8("Проверка гипотезы"), Look::Active, 18), "b3_tp_03.jpg");
  Save(Button(310, 32, QString::fromUtf8("Проверка гипотезы"), Look::Inactive, 18), "b3_tp_04.jpg");

  // The prompts alternate sky and gold rims: the odd ones are the prompts, the even ones the
  // working messages.
  const char* callouts[] = {"Введите данные и нажмите ящик", "Ящик обрабатывает данные…",
                            "Нажмите метлу, чтобы очистить", "Метла очищает входы и выходы…"};
  for (int i = 0; i < 4; ++i) {
    QImage img = Canvas(240, 32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(i % 2 ? kGold : kSky, 1.5));
    p.setBrush(QColor(255, 250, 230));
    p.drawRoundedRect(QRectF(1, 1, 238, 30), 12, 12);
    Text(p, QRectF(6, 0, 228, 32), QString::fromUtf8(callouts[i]), 13, QColor(30, 40, 70));
    // The number is padded to two digits, giving b3_vn_01 through b3_vn_04.
    Save(img, QString("b3_vn_%1.jpg").arg(i + 1, 2, 10, QChar('0')));
  }

  // In each pair, _02 is the "show" face in the normal look and _01 the "hide" face in the pressed
  // look.
  Save(Button(360, 32, QString::fromUtf8("▼  Показать протокол тестирования"), Look::Normal, 16),
       "b3_p1_02.jpg");
  Save(Button(360, 32, QString::fromUtf8("▲  Скрыть протокол тестирования"), Look::Pressed, 16),
       "b3_p1_01.jpg");
  Save(Button(430, 32, QString::fromUtf8("▼  Показать протокол проверки гипотезы"), Look::Normal,
              16),
       "b3_p2_02.jpg");
  Save(
      Button(430, 32, QString::fromUtf8("▲  Скрыть протокол проверки гипотезы"), Look::Pressed, 16),
      "b3_p2_01.jpg");

  // Marks: a check box with its caption; set marks are red and ticked.
  auto mark = [](int w, const QString& caption, bool set) {
    // A check box on a 25-pixel-high strip of width w; `set` switches both the colours and the
    // tick.
    QImage img = Canvas(w, 25);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(set ? QColor(255, 120, 110) : kSky, 1.2));
    p.setBrush(set ? QColor(150, 30, 30) : QColor(29, 63, 102));
    p.drawRoundedRect(QRectF(0.5, 0.5, w - 1, 24), 5, 5);
    p.setBrush(set ? QColor(255, 230, 225) : QColor(235, 242, 250));
    p.setPen(QPen(QColor(20, 30, 50), 1));
    p.drawRect(QRectF(4, 6, 13, 13));
    if (set) {
      p.setPen(QPen(QColor(190, 20, 20), 2.5, Qt::SolidLine, Qt::RoundCap));
      p.drawPolyline(QPolygonF({QPointF(6, 12), QPointF(10, 17), QPointF(16, 7)}));
    }
    // At 65 pixels wide the caption starts 2 pixels closer to the box; its box is still w − 22
    // wide either way.
    const bool narrow = w < 100;  // "не могу" in 65 pixels
    Text(p, QRectF(narrow ? 20 : 22, 0, w - 22, 25), caption, 12, Qt::white,
         Qt::AlignLeft | Qt::AlignVCenter, false);
    return img;
  };
  // Suffix _1 is the clear mark and _2 the set one, for "не могу" and for each input k below.
  Save(mark(65, QString::fromUtf8("не могу"), false), "b3_nmg_1.jpg");
  Save(mark(65, QString::fromUtf8("не могу"), true), "b3_nmg_2.jpg");
  // One pair per input, 1 to 3, for example b3_np2_1.jpg and b3_np2_2.jpg.
  for (int k = 1; k <= 3; ++k) {
    const QString caption = QString::fromUtf8("вход %1: не понимаю").arg(k);
    Save(mark(145, caption, false), QString("b3_np%1_1.jpg").arg(k));
    Save(mark(145, caption, true), QString("b3_np%1_2.jpg").arg(k));
  }

  // In these pairs the normal face is _02 and the busy face in the pressed look is _01, except
  // b3_nb_01, which has one face only.
  Save(Button(259, 32, QString::fromUtf8("Записать протокол"), Look::Normal), "b3_zp_02.jpg");
  Save(Button(259, 32, QString::fromUtf8("Идёт запись…"), Look::Pressed), "b3_zp_01.jpg");
  Save(Button(259, 32, QString::fromUtf8("Печать протокола"), Look::Normal), "b3_pp_02.jpg");
  Save(Button(259, 32, QString::fromUtf8("Идёт печать…"), Look::Pressed), "b3_pp_01.jpg");
  Save(Button(174, 32, QString::fromUtf8("Новый ящик"), Look::Normal), "b3_nb_01.jpg");
  Save(Button(100, 32, QString::fromUtf8("Выход"), Look::Danger), "b3_ex_02.jpg");
  Save(Button(100, 32, QString::fromUtf8("Выход"), Look::Pressed), "b3_ex_01.jpg");

  {  // Exit confirmation panel, with room for the two buttons at (98, 94) and (158, 94).
    // A 320 × 160 panel with a 3-pixel gold rim, inset 1.5 pixels so the rim is not clipped; it
    // holds a title and a two-line question.
    QImage img = Canvas(320, 160);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, 160);
    g.setColorAt(0, QColor(40, 80, 130));
    g.setColorAt(1, QColor(16, 34, 64));
    p.setPen(QPen(kGold, 3));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(1.5, 1.5, 317, 157), 14, 14);
    Text(p, QRectF(0, 14, 320, 28), QString::fromUtf8("Завершение работы"), 20, kGold);
    Text(p, QRectF(10, 44, 300, 44),
         QString::fromUtf8("Вы действительно хотите\nзавершить работу со средой?"), 15, Qt::white,
         Qt::AlignCenter, false);
    Save(img, "b3_po_ex.jpg");
  }
  // Yes and no faces in normal and highlight looks, 59 × 33 each.
  Save(Button(59, 33, QString::fromUtf8("Да"), Look::Normal, 16), "b3_po_d1.jpg");
  Save(Button(59, 33, QString::fromUtf8("Да"), Look::Highlight, 16), "b3_po_d2.jpg");
  Save(Button(59, 33, QString::fromUtf8("Нет"), Look::Normal, 16), "b3_po_n1.jpg");
  Save(Button(59, 33, QString::fromUtf8("Нет"), Look::Highlight, 16), "b3_po_n2.jpg");
}

// 50 frames of 320 x 240 at 10 frames a second: «кот» goes into the box, «тко» comes out,
// then the title appears. They go into one Motion-JPEG stream, b1_01.mjpg (the JPEG pictures
// one after another), which the splash shows frame by frame with the toolkit's JPEG reader.
constexpr int kVideoQuality = 85;  // JPEG quality of the video frames

void VideoFrames() {
  QByteArray stream;
  const QString in[] = {QString::fromUtf8("т"), QString::fromUtf8("о"), QString::fromUtf8("к")};
  const QString out[] = {QString::fromUtf8("т"), QString::fromUtf8("к"), QString::fromUtf8("о")};
  // Each frame is drawn on its own canvas; VideoFrames only runs at scale 1, so every frame is 320
  // × 240.
  for (int f = 0; f < 50; ++f) {
    QImage img = Canvas(320, 240);
    QPainter p(&img);
    Backdrop(p, 320, 240);
    p.setRenderHint(QPainter::Antialiasing);
    // The box glows only in frames 14 to 23, peaking at 19: frame 14 gives 1 − 5/6 ≈ 0.17, frame
    // 19 gives 1, and frame 23 gives 1 − 4/6 ≈ 0.33.
    const double work = (f >= 14 && f < 24) ? 1.0 - std::abs(f - 19) / 6.0 : 0.0;
    DrawBox(p, QPointF(128, 70), 56, work, "?");
    p.setFont(Font(26));
    for (int i = 0; i < 3; ++i) {
      // Letter i is on screen from frame 3i to frame 3i + 13, sliding from x = 10 toward x = 128;
      // for example, letter 2 shows in frames 6 to 19.
      const double t = (f - i * 3) / 14.0;  // letters fly in, one after another
      if (t >= 0 && t < 1) {
        p.setPen(QColor(120, 200, 255));
        p.drawText(QPointF(10 + t * 118, 108), in[i]);
      }
      // Letter i appears at frame 22 + 3i and keeps moving until u reaches 1; it then stays at x =
      // 224, 246 or 268 for i = 0, 1, 2 through the last frame.
      const double u = (f - 22 - i * 3) / 14.0;  // and fly out rearranged
      if (u >= 0) {
        p.setPen(kGold);
        p.drawText(QPointF(200 + std::min(u, 1.0) * (24 + i * 22), 108), out[i]);
      }
    }
    if (f >= 28) {
      // The title fades in by 20 alpha per frame: 0 at frame 28, 240 at frame 40, and capped at
      // 255 from frame 41.
      const int alpha = std::min(255, (f - 28) * 20);
      QColor gold = kGold;
      gold.setAlpha(alpha);
      p.setFont(Font(40, true, "Liberation Serif"));
      p.setPen(gold);
      p.drawText(QRectF(0, 150, 320, 50), Qt::AlignCenter, QString::fromUtf8("ВОРНАКС"));
      QColor sky(200, 220, 245, alpha);
      p.setFont(Font(14, false));
      p.setPen(sky);
      p.drawText(QRectF(0, 198, 320, 24), Qt::AlignCenter,
                 QString::fromUtf8("угадайте правило чёрного ящика"));
    }
    p.end();
    // Each frame is encoded into memory first; the stream is complete JPEG files joined end to
    // end, with nothing between them.
    QBuffer frame;
    frame.open(QIODevice::WriteOnly);
    if (!img.save(&frame, "JPG", kVideoQuality)) {
      std::fprintf(stderr, "cannot encode video frame %d\n", f);
      std::exit(1);
    }
    stream += frame.data();
  }
  QFile file(g_out + "/b1_01.mjpg");
  // The file is checked at every step: it must open, take every byte of the stream, and flush, or
  // the run ends with status 1.
  if (!file.open(QIODevice::WriteOnly) || file.write(stream) != stream.size() || !file.flush()) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
    std::exit(1);
  }
}

// The program's icon: the black box on a rounded navy tile, in every size the desktop's icon
// theme asks for. From 32 px up it is one drawing scaled; the small sizes keep the rim and the
// box edges one pixel wide on whole pixels, and 16 px drops the question mark, which would only
// be a smudge there.
void Icons() {
  // The icons go into their own subdirectory, which Save does not create itself.
  QDir().mkpath(g_out + "/icons");
  for (int size : {16, 22, 32, 48, 64, 128, 256}) {
    // Icons are not made with Canvas: they use an alpha format cleared to transparent, so the
    // corners outside the rounded tile stay see-through.
    QImage img(size, size, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Every measure is given in a 48-pixel design and scaled by s: size 32 gives s ≈ 0.67, size
    // 256 gives s ≈ 5.33.
    const double s = size / 48.0;
    QLinearGradient g(0, 0, 0, size);
    g.setColorAt(0, kDeep);
    g.setColorAt(1, kNavy);
    p.setBrush(g);
    if (size >= 32) {
      p.setPen(QPen(kGold, 1.5 * s));
      p.drawRoundedRect(QRectF(s, s, size - 2 * s, size - 2 * s), 9 * s, 9 * s);
      // At 48 pixels the box is 22 wide at (11, 17); its depth of 7.7 lifts the top face to about
      // y = 9.3.
      DrawBox(p, QPointF(11 * s, 17 * s), 22 * s, 0, "?");
    } else {
      p.setPen(QPen(kGold, 1));
      p.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), 9 * s, 9 * s);
      // The box with its top and side spans 1.35 of its width both ways: centred on the tile,
      // its edges on pixel centres.
      const double box = std::round(24 * s);
      // For size 16: box = 8, corner = floor((16 − 10.8) / 2) + 0.5 = 2.5. For size 22: box = 11,
      // corner = floor(3.575) + 0.5 = 3.5.
      const double corner = std::floor((size - 1.35 * box) / 2) + 0.5;
      // The front face starts lower by the rounded depth, so the top face fits inside: for size 16
      // it is at (2.5, 5.5), and for size 22 at (3.5, 7.5).
      DrawBox(p, QPointF(corner, corner + std::round(0.35 * box)), box, 0, size >= 22 ? "?" : "",
              1.0);
    }
    p.end();
    // The ".png" name makes Save write PNG, which keeps the transparency; the name has no @2x tag
    // because Icons only runs while g_scale is 1.
    Save(img, QString("icons/vornax-%1.png").arg(size));
  }
}

}  // namespace

int main(int argc, char** argv) {
  // The application object is created before anything else, since fonts and text drawing need one.
  QGuiApplication app(argc, argv);
  // A wrong argument count ends the run with status 2, before any file is written.
  if (argc != 2) {
    std::fprintf(stderr, "usage: assetgen <assets dir>\n");
    return 2;
  }
  g_out = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(g_out);
  // First pass at scale 1: every asset, including the icons and the video, which are made only
  // here.
  Backgrounds();
  BoxPictures();
  WorkbenchPictures();
  Icons();
  GlyphStrips();
  VideoFrames();
  // The @2x twins come last: what is drawn before them (glyph caches included) stays as it was,
  // and so do the bytes of every file above.
  g_scale = 2;
  // The second pass redraws only what has @2x twins; Icons and VideoFrames are not called again.
  Backgrounds();
  BoxPictures();
  WorkbenchPictures();
  GlyphStrips();
  return 0;
}
