/*
 * Builds the parts of the picture-drawn screens. Pictures are loaded once per name and cached,
 * with a double-resolution twin on dense screens. Layout rows become widgets: image labels that
 * act as buttons, 25-pixel glyph buttons drawn from a four-frame strip, and plain toolkit
 * controls. The exit confirmation places each answer as two pictures at the same spot, one plain
 * and one highlighted, and shows one of each pair to mark the highlight for both mouse and
 * keyboard. The rest are shared helpers for encoding, fonts, the focus mark, keeping focus on
 * swapped twins and centring windows.
 */
#include "screens/widgets.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTimer>

#include "boxes/text1251.h"
#include "screens/accessibility.h"
#include "screens/assets.h"
#include "screens/fitting_message.h"

namespace vornax {

QPixmap Pictures::Load(const QString& file) {
  // Failed loads are cached too, as null pixmaps, so a missing name is added to missing_ only on
  // its first request.
  if (const auto it = loaded_.constFind(file); it != loaded_.constEnd()) return *it;
  QPixmap pixmap;
  // On a dense screen the twin with twice the pixels, "name@2x.jpg", when there is one; the
  // image reader gives it a device pixel ratio of 2 from its name, so it keeps its size on the
  // screen. Without a twin the picture itself is used (scaled up, a little soft).
  if (qApp->devicePixelRatio() > 1) {
    QString twin = QFileInfo(file).fileName();
    twin.insert(twin.lastIndexOf('.') < 0 ? twin.size() : twin.lastIndexOf('.'), "@2x");
    const QString path = assets_.Find(twin);
    if (!path.isEmpty() && pixmap.load(path)) {
      // The twin is cached under the plain name, so later calls return it without searching again.
      loaded_.insert(file, pixmap);
      return pixmap;
    }
  }
  const QString path = assets_.Find(file);
  // The caller still gets a null pixmap, which ImageControl and GlyphButton draw as a plain
  // placeholder panel.
  if (path.isEmpty() || !pixmap.load(path)) missing_ << file;
  loaded_.insert(file, pixmap);
  return pixmap;
}

// Only Label and PushButton rows use the text. The picture is loaded only when both the row and
// `pictures` provide one. The three picture kinds return early with their own geometry; every
// other kind gets its name and geometry at the end.
QWidget* PlaceControl(QWidget* screen, Pictures* pictures, const ControlRow& row) {
  const QString name = QString::fromLatin1(row.name);
  const QString text = row.text ? QString::fromUtf8(row.text) : QString();
  const QPixmap picture =
      row.picture && pictures ? pictures->Load(QString::fromLatin1(row.picture)) : QPixmap();
  QWidget* w = nullptr;
  switch (row.kind) {
    case ControlKind::Picture:
    case ControlKind::ImageButton:
      // ImageButton differs from Picture only in getting the pointing hand and Tab focus.
      return new ImageControl(screen, name, row.at, picture, row.kind == ControlKind::ImageButton);
    case ControlKind::Glyph:
      // A glyph takes only the row's top-left corner, because its size is fixed at 25×25.
      return new GlyphButton(screen, name, row.at.topLeft(), picture);
    case ControlKind::Label: {
      auto* label = new QLabel(text, screen);
      // A row with a pixel size gives a bold label.
      if (row.px) label->setFont(ArialPx(row.px, true));
      if (row.color) {
        QPalette pal = label->palette();
        // QColor::fromRgb ignores the alpha byte of the value, so the colour is always opaque.
        pal.setColor(QPalette::WindowText, QColor::fromRgb(row.color));
        label->setPalette(pal);
      }
      w = label;
      break;
    }
    case ControlKind::Edit:
      w = new QLineEdit(screen);
      if (row.px) w->setFont(ArialPx(row.px));
      break;
    case ControlKind::List:
      w = new QListWidget(screen);
      break;
    case ControlKind::Grid:
      w = new QTableWidget(screen);
      break;
    case ControlKind::Combo:
      w = new QComboBox(screen);
      break;
    case ControlKind::PushButton:
      w = new QPushButton(text, screen);
      break;
    case ControlKind::Frame:
      w = new QFrame(screen);
      break;
  }
  w->setObjectName(name);
  // A row with an empty size keeps the widget's default size and only moves it; for example, {10,
  // 20, 0, 0} puts it at (10, 20).
  if (row.at.size().isEmpty())
    w->move(row.at.topLeft());
  else
    w->setGeometry(row.at);
  return w;
}

// Does nothing when every picture loaded. Otherwise it shows a non-modal message listing the
// missing names and the folders that were searched.
void Pictures::Report(QWidget* screen) const {
  if (missing_.isEmpty()) return;
  QMessageBox* box =
      FittingMessage(screen, QMessageBox::Critical, QStringLiteral("Ворнакс"),
                     QStringLiteral("Не удалось прочитать картинки:\n%1\n\nИскали в:\n%2")
                         .arg(missing_.join('\n'), assets_.Dirs().join('\n')));
  box->setObjectName("MissingPictures");
  box->setModal(false);
  // The screens are made hidden and centred only when shown: the message is centred where they
  // will stand, and stays above the screen that is shown next.
  box->setWindowFlag(Qt::WindowStaysOnTopHint);
  box->show();
  // The box is shown before it is moved, so its frame geometry is taken at its shown size. It is
  // centred on the screen that `screen` stands on.
  if (const QScreen* s = screen->screen()) {
    QRect r = box->frameGeometry();
    r.moveCenter(s->availableGeometry().center());
    box->move(r.topLeft());
  }
}

// Mouse tracking is on so that `hovered` fires on every move, even with no button held down.
ImageControl::ImageControl(QWidget* parent, const QString& name, const QRect& geometry,
                           const QPixmap& picture, bool pointingHand)
    : QLabel(parent) {
  setObjectName(name);
  setGeometry(geometry);
  setMouseTracking(true);
  if (picture.isNull()) {  // placeholder: a plain panel of the control's size
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(70, 80, 100));
    setPalette(pal);
    setFrameShape(QFrame::Box);
  } else {
    setPixmap(picture);
  }
  // Only button images take keyboard focus; plain pictures keep the label's default focus policy.
  if (pointingHand) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
  }
}

// `pressed` fires for any button. Only a left press is remembered, so a release counts as a click
// only if the press started on this control.
void ImageControl::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) leftDown_ = true;
  emit pressed(e->button());
}

void ImageControl::mouseReleaseEvent(QMouseEvent* e) {
  // Releasing the left button outside the control cancels the click; for example, dragging off and
  // letting go emits nothing.
  const bool click = e->button() == Qt::LeftButton && leftDown_ && rect().contains(e->pos());
  if (e->button() == Qt::LeftButton) leftDown_ = false;
  if (click) emit clicked();
}

void ImageControl::mouseMoveEvent(QMouseEvent*) {
  emit hovered();
}

void ImageControl::keyPressEvent(QKeyEvent* e) {
  const bool press =
      e->key() == Qt::Key_Space || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
  // Auto-repeat is ignored, so holding the key down gives a single click. Controls without focus
  // pass the key on to the label.
  if (press && focusPolicy() != Qt::NoFocus && !e->isAutoRepeat()) {
    emit clicked();
    return;
  }
  QLabel::keyPressEvent(e);
}

void ImageControl::paintEvent(QPaintEvent* e) {
  // The focus mark is drawn after the label, so it lies over the picture.
  QLabel::paintEvent(e);
  if (hasFocus()) {
    QPainter p(this);
    DrawFocusMark(p, rect());
  }
}

GlyphButton::GlyphButton(QWidget* parent, const QString& name, QPoint at, const QPixmap& strip)
    : QAbstractButton(parent), strip_(strip) {
  setObjectName(name);
  setGeometry(QRect(at, QSize(25, 25)));
  setFocusPolicy(Qt::TabFocus);
  setCursor(Qt::PointingHandCursor);
}

// Widens the clickable area to `width`, but never below 25. The glyph is still drawn only in the
// left 25×25 square.
void GlyphButton::ExtendOverCaption(int width) {
  resize(std::max(25, width), 25);
}

void GlyphButton::keyPressEvent(QKeyEvent* e) {
  // Return and Enter are added here; QAbstractButton itself handles Space.
  if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !e->isAutoRepeat()) {
    click();
    return;
  }
  QAbstractButton::keyPressEvent(e);  // Space, and the arrows within a group
}

// Picks one of the strip's four frames: 0 normal, 1 disabled, 2 checked, 3 pressed. Disabled wins
// over pressed, and pressed wins over checked.
int GlyphButton::GlyphIndex() const {
  if (!isEnabled()) return 1;
  if (isDown()) return 3;
  return isChecked() ? 2 : 0;
}

void GlyphButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRect glyph(0, 0, 25, 25);
  if (strip_.isNull()) {
    p.fillRect(glyph, isChecked() ? QColor(200, 200, 120) : QColor(70, 80, 100));
    p.setPen(Qt::black);
    p.drawRect(glyph.adjusted(0, 0, -1, -1));
  } else {
    // The strip is cut into four equal frames, and the chosen one is scaled into the 25×25 square;
    // for example, a 100-pixel strip gives w = 25, and the pressed frame starts at x = 75.
    const int w = strip_.width() / 4;
    p.drawPixmap(glyph, strip_, QRect(GlyphIndex() * w, 0, w, strip_.height()));
  }
  if (hasFocus()) DrawFocusMark(p, rect());
}

ExitConfirmation::ExitConfirmation(QWidget* screen, Pictures& pictures, QPoint panel)
    : QObject(screen) {
  setObjectName("ExitConfirmation");
  // Relative to the panel's corner.
  // clang-format off
  static const ControlRow kLayout[] = {
      {"I_podtver", {0, 0, 320, 160},  ControlKind::Picture, "b3_po_ex.jpg"},
      {"I_po_d1",   {98, 94, 59, 33},  ControlKind::Picture, "b3_po_d1.jpg"},
      {"I_po_d2",   {98, 94, 59, 33},  ControlKind::Picture, "b3_po_d2.jpg"},
      {"I_po_n1",   {158, 94, 59, 33}, ControlKind::Picture, "b3_po_n1.jpg"},
      {"I_po_n2",   {158, 94, 59, 33}, ControlKind::Picture, "b3_po_n2.jpg"},
  };
  // clang-format on
  ImageControl** images[] = {&panel_, &yes1_, &yes2_, &no1_, &no2_};  // in the table's order
  for (int i = 0; i < 5; ++i) {
    // The row is copied so the shared static table is not shifted. Each copy is moved by `panel`
    // to the panel's position on the screen.
    ControlRow row = kLayout[i];
    row.at.translate(panel);
    *images[i] = static_cast<ImageControl*>(PlaceControl(screen, &pictures, row));
  }
  // Everything stays hidden until Open.
  for (ImageControl* c : {panel_, yes1_, yes2_, no1_, no2_}) c->hide();
  connect(panel_, &ImageControl::hovered, this, [this] { Highlight(false, false); });
  // Hovering a plain answer swaps in its highlighted twin at the same spot, so the next click
  // lands on the twin. Only the twins emit the answers.
  connect(yes1_, &ImageControl::hovered, this, [this] { Highlight(true, false); });
  connect(no1_, &ImageControl::hovered, this, [this] { Highlight(false, true); });
  // "Да" only emits `confirmed` and leaves the dialog open, while "Нет" closes it first and then
  // emits `closed`.
  connect(yes2_, &ImageControl::clicked, this, &ExitConfirmation::confirmed);
  connect(no2_, &ImageControl::clicked, this, [this] {
    Close();
    emit closed();
  });
  SetUpKeyboard();
}

void ExitConfirmation::SetUpKeyboard() {
  SetImageAccessibility(panel_, ImageRole::Dialog, QStringLiteral("Завершение работы"));
  panel_->setAccessibleDescription(
      QStringLiteral("Вы действительно хотите завершить работу со средой?"));
  for (ImageControl* yes : {yes1_, yes2_})
    SetImageAccessibility(yes, ImageRole::Button, QStringLiteral("Да"));
  for (ImageControl* no : {no1_, no2_})
    SetImageAccessibility(no, ImageRole::Button, QStringLiteral("Нет"));
  PressAs(yes1_, yes2_);
  PressAs(no1_, no2_);
  // Only the panel and the two highlighted answers ever take focus, so the key filter covers every
  // focus the dialog can hold.
  for (ImageControl* c : {panel_, yes2_, no2_}) {
    c->setFocusPolicy(Qt::TabFocus);
    c->installEventFilter(this);
  }
}

bool ExitConfirmation::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
  switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Escape:  // as the highlighted "Нет"
      Close();
      emit closed();
      return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down: {
      // None highlighted: "Да" first; then the other one each time.
      const bool yes = watched != yes2_;
      Highlight(yes, !yes);
      (yes ? yes2_ : no2_)->setFocus(Qt::TabFocusReason);
      return true;
    }
    default:
      return QObject::eventFilter(watched, event);  // Space, Enter: the image's own press
  }
}

void ExitConfirmation::Open() {
  for (ImageControl* c : {panel_, yes1_, yes2_, no1_, no2_}) c->raise();
  // The earlier focus is remembered only on the first opening, and never when it is already inside
  // the dialog. This way a repeated Open does not overwrite the place to return to.
  const bool wasOpen = panel_->isVisibleTo(panel_->parentWidget());
  if (!wasOpen) {
    QWidget* focus = panel_->window()->focusWidget();
    focusBefore_ = focus == panel_ || focus == yes2_ || focus == no2_ ? nullptr : focus;
  }
  panel_->show();
  Highlight(false, false);
  panel_->setFocus(Qt::OtherFocusReason);
}

void ExitConfirmation::Close() {
  // Read before hiding, because hiding a focused widget moves the focus elsewhere.
  const bool hadFocus = panel_->hasFocus() || yes2_->hasFocus() || no2_->hasFocus();
  for (ImageControl* c : {panel_, yes1_, yes2_, no1_, no2_}) c->hide();
  // Back where it was once the screen has put its own button back.
  if (hadFocus)
    QTimer::singleShot(0, this, [this] {
      if (focusBefore_ && focusBefore_->isVisible()) focusBefore_->setFocus(Qt::OtherFocusReason);
    });
}

// Shows one picture of each answer pair. Every call in this file sets at most one of the two
// flags.
void ExitConfirmation::Highlight(bool yes, bool no) {
  // Taken before the visibility changes, since hiding the focused twin would move the focus at
  // once.
  const bool answerFocused = yes2_->hasFocus() || no2_->hasFocus();
  yes1_->setVisible(!yes);
  yes2_->setVisible(yes);
  no1_->setVisible(!no);
  no2_->setVisible(no);
  // The mouse moved the highlight away from the focused answer: the dialog keeps the focus.
  if (answerFocused && !yes2_->isVisible() && !no2_->isVisible()) panel_->setFocus();
}

QString FromCp1251(const std::string& bytes) {
  return QString::fromStdString(Cp1251ToUtf8(bytes));
}

std::string ToCp1251(const QString& text) {
  return Utf8ToCp1251(text.toStdString()).value_or(std::string());
}

QValidator::State Cp1251Validator::validate(QString& input, int&) const {
  return Utf8ToCp1251(input.toStdString()) ? Acceptable : Invalid;
}

// The size is set in pixels, not points, so text keeps to the pictures' pixel layout.
QFont ArialPx(int px, bool bold) {
  QFont f(QStringLiteral("Arial"));
  f.setPixelSize(px);
  f.setBold(bold);
  return f;
}

// Draws a 2-pixel amber rounded frame inset by one pixel so the pen stays inside `r`. Saving and
// restoring the painter leaves the caller's pen and brush unchanged.
void DrawFocusMark(QPainter& p, const QRect& r) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(242, 182, 50), 2, Qt::SolidLine));
  p.drawRoundedRect(QRectF(r).adjusted(1, 1, -1, -1), 4, 4);
  p.restore();
}

// When the focused image was hidden, focus moves to the first visible, focusable ImageControl with
// the same parent and geometry, which is the twin swapped in at the same spot. Nothing happens if
// there was no focused widget, it is still visible, or it lies outside `screen`.
void KeepFocusInPlace(QWidget* screen, QWidget* wasFocused) {
  if (!wasFocused || wasFocused->isVisible() || !screen->isAncestorOf(wasFocused)) return;
  for (QWidget* other : screen->findChildren<ImageControl*>())
    if (other != wasFocused && other->geometry() == wasFocused->geometry() &&
        other->parentWidget() == wasFocused->parentWidget() && other->isVisible() &&
        other->focusPolicy() != Qt::NoFocus) {
      other->setFocus(Qt::OtherFocusReason);
      return;
    }
}

// Centres on the primary screen's available area, which excludes the taskbar, using the window's
// size without its frame. Nothing happens when there is no screen.
void CentreOnScreen(QWidget* window) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  QRect r(QPoint(0, 0), window->size());
  r.moveCenter(screen->availableGeometry().center());
  window->move(r.topLeft());
}

}  // namespace vornax
