#include "screens/controls.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QTableWidget>
#include <QTimer>
#include <algorithm>
#include <type_traits>

#include "screens/accessibility.h"
#include "screens/pictures.h"

namespace vornax {

namespace {

// A control of the toolkit that wears the screens' focus mark over its own look while it has the
// focus: a field, a list, a grid, a combo box, a push button.
template <class Base>
class Marked : public Base {
 public:
  using Base::Base;

 protected:
  void paintEvent(QPaintEvent* e) override {
    Base::paintEvent(e);
    if (!this->hasFocus()) return;
    if constexpr (std::is_base_of_v<QAbstractScrollArea, Base>) {
      QPainter p(this->viewport());  // a list or grid paints through its viewport
      DrawFocusMark(p, this->viewport()->rect());
    } else {
      QPainter p(this);
      DrawFocusMark(p, this->rect());
    }
  }
  void focusInEvent(QFocusEvent* e) override {
    Base::focusInEvent(e);
    Repaint();
  }
  void focusOutEvent(QFocusEvent* e) override {
    Base::focusOutEvent(e);
    Repaint();
  }

 private:
  void Repaint() {
    if constexpr (std::is_base_of_v<QAbstractScrollArea, Base>)
      this->viewport()->update();
    else
      this->update();
  }
};

}  // namespace

QWidget* PlaceControl(QWidget* screen, Pictures* pictures, const ControlRow& row) {
  const QString name = QString::fromLatin1(row.name);
  const QString text = row.text ? QString::fromUtf8(row.text) : QString();
  const QPixmap picture =
      row.picture && pictures ? pictures->Load(QString::fromLatin1(row.picture)) : QPixmap();
  QWidget* w = nullptr;
  switch (row.kind) {
    case ControlKind::Picture:
    case ControlKind::ImageButton:
      return new ImageControl(screen, name, row.at, picture, row.kind == ControlKind::ImageButton);
    case ControlKind::Glyph:
      return new GlyphButton(screen, name, row.at.topLeft(), picture);
    case ControlKind::Label: {
      auto* label = new QLabel(text, screen);
      if (row.px) label->setFont(ArialPx(row.px, true));
      if (row.color) {
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, QColor::fromRgb(row.color));
        label->setPalette(pal);
      }
      w = label;
      break;
    }
    case ControlKind::Edit:
      w = new Marked<QLineEdit>(screen);
      MarkAsField(w);
      if (row.px) w->setFont(ArialPx(row.px));
      break;
    case ControlKind::List:
      w = new Marked<QListWidget>(screen);
      break;
    case ControlKind::Grid:
      w = new Marked<QTableWidget>(screen);
      break;
    case ControlKind::Combo:
      w = new Marked<QComboBox>(screen);
      break;
    case ControlKind::PushButton:
      w = new Marked<QPushButton>(text, screen);
      break;
    case ControlKind::Frame:
      w = new QFrame(screen);
      break;
  }
  w->setObjectName(name);
  if (row.at.size().isEmpty())
    w->move(row.at.topLeft());
  else
    w->setGeometry(row.at);
  return w;
}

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
  if (pointingHand) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
  }
}

void ImageControl::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) leftDown_ = true;
  emit pressed(e->button());
}

void ImageControl::mouseReleaseEvent(QMouseEvent* e) {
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
  if (press && focusPolicy() != Qt::NoFocus && !e->isAutoRepeat()) {
    emit clicked();
    return;
  }
  QLabel::keyPressEvent(e);
}

void ImageControl::paintEvent(QPaintEvent* e) {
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

void GlyphButton::ExtendOverCaption(int width) {
  resize(std::max(25, width), 25);
}

void GlyphButton::keyPressEvent(QKeyEvent* e) {
  if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !e->isAutoRepeat()) {
    click();
    return;
  }
  QAbstractButton::keyPressEvent(e);  // Space, and the arrows within a group
}

void GlyphButton::mousePressEvent(QMouseEvent* e) {
  // A choice of a group made with the mouse takes the focus and its frame with it, as a radio
  // button does, and the group's Tab stop follows; a lone button leaves the focus where it was.
  if (e->button() == Qt::LeftButton && group() && group()->exclusive())
    setFocus(Qt::MouseFocusReason);
  QAbstractButton::mousePressEvent(e);
}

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
    const int w = strip_.width() / 4;
    p.drawPixmap(glyph, strip_, QRect(GlyphIndex() * w, 0, w, strip_.height()));
  }
  if (hasFocus()) DrawFocusMark(p, rect());
}

void SetUpWindow(QWidget* window, const QString& name, const QString& title, QSize size,
                 const QFont& font) {
  window->setObjectName(name);
  window->setWindowTitle(title);
  window->setFixedSize(size);
  window->setFont(font);
}

namespace {

// Closes its window when the window manager minimises it.
class CloseOnMinimise : public QObject {
 public:
  explicit CloseOnMinimise(QWidget* window) : QObject(window) {
    setObjectName(QStringLiteral("CloseOnMinimise"));
    window->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* window = static_cast<QWidget*>(watched);
    if (event->type() == QEvent::WindowStateChange && window->isMinimized()) {
      // Not now: the window system is still reporting the change.
      QTimer::singleShot(0, window, [window] {
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        window->close();
      });
    }
    return QObject::eventFilter(watched, event);
  }
};

// What a title bar holds beside its text: the window's icon and up to three buttons, each
// about as wide as the bar is high, and the margins.
constexpr int kTitleBarHeight = 24, kTitleBarItems = 4, kTitleMargins = 16;

constexpr int kSmallestDialogPx = 9;

// Fits a dialog and the dialogs opened from it whenever one is shown or grows.
class DialogFit : public QObject {
 public:
  explicit DialogFit(QDialog* dialog) : QObject(dialog), dialog_(dialog) {
    setObjectName(QStringLiteral("DialogFit"));
    qApp->installEventFilter(this);
  }
  ~DialogFit() override {
    if (qApp) qApp->removeEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type t = event->type();
    if ((t == QEvent::Show || t == QEvent::Resize) && watched->isWidgetType()) {
      auto* w = static_cast<QWidget*>(watched);
      if (w->isWindow() && qobject_cast<QDialog*>(w) && OpenedFrom(w)) {
        if (t == QEvent::Show) {
          // Its size now, before it is mapped; its place once the dialog has placed it (over
          // its parent, in its own show event, which comes after this one).
          FitSize(w);
          Later(w);
        } else if (Grown(static_cast<QResizeEvent*>(event))) {
          Later(w);  // grown by its layout (expanded): fitted once the layout is done
        }
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  static bool Grown(const QResizeEvent* e) {
    return e->oldSize().isValid() &&
           (e->size().width() > e->oldSize().width() || e->size().height() > e->oldSize().height());
  }

  bool OpenedFrom(const QWidget* w) const {
    for (; w; w = w->parentWidget())
      if (w == dialog_) return true;
    return false;
  }

  // The free area of the screen, less the window manager's frame round `w`.
  static QSize Room(const QWidget* w) {
    const QRect free = w->screen()->availableGeometry();
    const QRect frame = w->frameGeometry(), inner = w->geometry();
    const bool framed = frame != inner;
    const int across = framed ? frame.width() - inner.width() : 2 * kFitBorder;
    const int down = framed ? frame.height() - inner.height() : kFitTitleBar + kFitBorder;
    return {free.width() - across, free.height() - down};
  }

  static QSize Needed(QWidget* w) {
    if (QLayout* layout = w->layout()) {
      layout->activate();
      return layout->totalMinimumSize().expandedTo(w->minimumSizeHint());
    }
    return w->minimumSizeHint();
  }

  void Later(QWidget* w) {
    if (pending_.contains(w)) return;
    pending_ << w;
    QTimer::singleShot(0, this, [this, target = QPointer<QWidget>(w)] {
      pending_.removeAll(target);
      if (target && target->isVisible()) {
        FitSize(target);
        Place(target);
      }
    });
  }

  static void FitSize(QWidget* w) {
    const QSize room = Room(w);
    auto fits = [&room](QSize s) {
      return s.width() <= room.width() && s.height() <= room.height();
    };
    if (!fits(w->size())) {
      QFont font = w->font();
      int px = font.pixelSize() > 0 ? font.pixelSize()
                                    : qRound(font.pointSizeF() * w->logicalDpiY() / 72.0);
      while (!fits(Needed(w)) && px > kSmallestDialogPx) {
        font.setPixelSize(--px);
        w->setFont(font);
      }
      w->resize(w->size().boundedTo(room).expandedTo(w->minimumSize().boundedTo(room)));
    }
  }

  // On the screen, its title bar included.
  static void Place(QWidget* w) {
    const QRect free = w->screen()->availableGeometry();
    const QRect frame = w->frameGeometry(), inner = w->geometry();
    const bool framed = frame != inner;
    const int above = framed ? inner.top() - frame.top() : kFitTitleBar;
    const int below = framed ? frame.bottom() - inner.bottom() : kFitBorder;
    const int left = framed ? inner.left() - frame.left() : kFitBorder;
    const int right = framed ? frame.right() - inner.right() : kFitBorder;
    QPoint at = inner.topLeft();
    at.setX(std::clamp(at.x(), free.left() + left,
                       std::max(free.left() + left, free.right() + 1 - right - w->width())));
    at.setY(std::clamp(at.y(), free.top() + above,
                       std::max(free.top() + above, free.bottom() + 1 - below - w->height())));
    if (at != inner.topLeft()) w->move(w->pos() + (at - inner.topLeft()));
  }

  QDialog* dialog_;
  QList<QPointer<QWidget>> pending_;
};

}  // namespace

void FitToScreen(QDialog* dialog) {
  if (!dialog->findChild<QObject*>(QStringLiteral("DialogFit"), Qt::FindDirectChildrenOnly))
    new DialogFit(dialog);
}

void OfferOnlyClose(QWidget* window) {
  if (!window->findChild<QObject*>(QStringLiteral("CloseOnMinimise"), Qt::FindDirectChildrenOnly))
    new CloseOnMinimise(window);
}

int WidthForTitle(const QString& title, int width) {
  QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
  font.setBold(true);
  const int needed = QFontMetrics(font).horizontalAdvance(title) +
                     kTitleBarItems * kTitleBarHeight + kTitleMargins;
  return std::max(width, needed);
}

QFont ArialPx(int px, bool bold) {
  QFont f(QStringLiteral("Arial"));
  f.setPixelSize(px);
  f.setBold(bold);
  return f;
}

void DrawFocusMark(QPainter& p, const QRect& r) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(242, 182, 50), 2, Qt::SolidLine));
  p.drawRoundedRect(QRectF(r).adjusted(1, 1, -1, -1), 4, 4);
  // A dark line inside the gold one: seen on gold (the active mode tab) and on white (fields,
  // lists, the print window) as well as on the screens' dark blue.
  p.setPen(QPen(QColor(13, 27, 62), 2, Qt::SolidLine));
  p.drawRoundedRect(QRectF(r).adjusted(3, 3, -3, -3), 3, 3);
  p.restore();
}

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

void CentreOnScreen(QWidget* window) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  QRect r(QPoint(0, 0), window->size());
  r.moveCenter(screen->availableGeometry().center());
  window->move(r.topLeft());
}

}  // namespace vornax
