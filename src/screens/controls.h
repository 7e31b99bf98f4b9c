// The screens' controls: a layout row and what it makes, images that act as buttons, four-glyph
// speed buttons, the focus mark and the font the screens draw in.
#pragma once

#include <QAbstractButton>
#include <QKeyCombination>
#include <QLabel>
#include <QPixmap>
#include <optional>
#include <span>
#include <string_view>

#include "screens/accessibility.h"

class QDialog;

namespace vornax {

class Pictures;

// What a row of a screen's layout table makes.
enum class ControlKind {
  Picture,      // ImageControl without the pointing hand
  ImageButton,  // ImageControl with the pointing hand
  Glyph,        // GlyphButton from a strip of four glyphs (25 × 25 at the row's corner)
  Label,        // QLabel: the row's text, bold Arial of `px`, in `color`
  Edit,         // QLineEdit in Arial of `px`
  List,         // QListWidget
  Grid,         // QTableWidget
  Combo,        // QComboBox
  PushButton,   // QPushButton with the row's text
  Frame,        // QFrame
};

// One control of a screen: its object name, where it stands (a row without a size is moved
// there and keeps its natural size), what it is and what it shows. Screens keep one row per
// control in a table; a screen sets up the rest (lists, grids, handlers) by name.
struct ControlRow {
  const char* name;
  QRect at;
  ControlKind kind;
  const char* picture = nullptr;  // image file or glyph strip
  const char* text = nullptr;     // a label's or button's caption (UTF-8)
  int px = 0;                     // character height of a label's or field's font; 0: the screen's
  QRgb color = 0;                 // a label's text colour; 0: the screen's
};

// How a control presents itself and how it is reached: the part every screen's row shares.
struct ControlAccess {
  const char* name = nullptr;            // accessible name (UTF-8); nullptr: the toolkit's own
  ImageRole role = ImageRole::Picture;   // what an image control is
  bool on = false;                       // a mark's set image, a mode's active tab
  const char* buddy = nullptr;           // the label that names a field on the screen
  const char* help = nullptr;            // "Что это такое?" (UTF-8); nullptr: none
  const char* hypothesisHelp = nullptr;  // the hypothesis-mode text where it differs
  bool helpOnMouseMove = false;          // the text is taken as the mouse passes over
  std::optional<QKeyCombination> key = std::nullopt;  // the shortcut that presses it
};

// A screen's Tab order: the names of the controls Tab reaches, first to last, kept beside the
// screen's table. A control that is not named is not reached by Tab; adding one is inserting its
// name where Tab should reach it.
using TabOrder = std::span<const char* const>;

// Whether every name in `order` is the name of one of `rows`: a screen checks its Tab order with
// it while compiling, so that a misspelled name stops the build.
template <class Row, std::size_t N>
constexpr bool EveryNameIsARow(TabOrder order, const Row (&rows)[N]) {
  for (const std::string_view name : order) {
    bool found = false;
    for (const Row& row : rows) found = found || name == row.place.name;
    if (!found) return false;
  }
  return true;
}

// A control of a screen whose clicks the screen binds itself: its place and what it is.
struct ScreenControl {
  ControlRow place;
  ControlAccess access = {};
};

// Makes the control of `row` on `screen`; placed in the order of the table, later rows lie on
// top. `pictures` may be null for a screen without any.
QWidget* PlaceControl(QWidget* screen, Pictures* pictures, const ControlRow& row);

// An image control (I_…): shows its picture, or an empty placeholder of its size when the
// picture is missing. Clickable images show the pointing hand, are reached by Tab (a click does
// not take the focus from an edit field) and are pressed by Space or Enter as by the mouse; the
// focused one wears the focus mark. A hidden image gets no clicks.
class ImageControl : public QLabel {
  Q_OBJECT
 public:
  ImageControl(QWidget* parent, const QString& name, const QRect& geometry, const QPixmap& picture,
               bool pointingHand);

 signals:
  void clicked();  // left button pressed and released over the image, or Space / Enter
  void pressed(Qt::MouseButton button);
  void hovered();  // the mouse moved over the image

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  bool leftDown_ = false;
};

// A 25 × 25 speed button drawn from a strip of four glyphs: up, disabled, down, held down.
// Reached by Tab, pressed by Space or Enter; one of a group takes the focus when clicked too. The
// caption the screen's picture shows to its right is part of the button: ExtendOverCaption widens
// it to take clicks there too.
class GlyphButton : public QAbstractButton {
  Q_OBJECT
 public:
  GlyphButton(QWidget* parent, const QString& name, QPoint at, const QPixmap& strip);
  QSize sizeHint() const override { return size(); }
  int GlyphIndex() const;  // which of the four glyphs is showing
  // The button then reaches `width` pixels from the glyph's left edge; the glyph stays 25 × 25.
  void ExtendOverCaption(int width);

 protected:
  void paintEvent(QPaintEvent*) override;
  void keyPressEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;

 private:
  QPixmap strip_;
};

// When a screen makes its controls and decodes its pictures: in its constructor, or later, when
// the program first needs it (Complete()), so that the window that is shown first comes sooner.
enum class Contents { Now, Later };

// Arial at a character height in pixels.
QFont ArialPx(int px, bool bold = false);

// Names a window of the program (`name`, as tests and the screen reader find it), titles it
// and gives it its fixed size and its font.
void SetUpWindow(QWidget* window, const QString& name, const QString& title, QSize size,
                 const QFont& font);

// A window over the screens that offers only its close (help, print preparation): the window
// manager's minimise closes it too, where a window manager offers minimise whatever the window
// asks for (openbox draws its button on every window).
void OfferOnlyClose(QWidget* window);

// The width, at least `width`, at which a window's title bar shows `title` whole beside the
// window manager's icon and buttons (title bar fonts are bold, in the system's title font).
int WidthForTitle(const QString& title, int width);

// Room a window manager's frame takes round a window whose frame is not known yet: the title
// bar above, a border (with openbox's grips) on the other sides.
inline constexpr int kFitTitleBar = 30, kFitBorder = 6;

// Keeps `dialog`, one of Qt's own (the print dialog), and the dialogs it opens (the printer's
// properties) on the screen as the program's own windows are, also at a large scale or when it
// is expanded: one larger than the screen's free area gets a smaller font until it fits (never
// under 9 pixels) and is moved onto the screen.
void FitToScreen(QDialog* dialog);

// The focus mark of the screens' own controls: a gold frame inside `r`.
void DrawFocusMark(QPainter& p, const QRect& r);

// After `screen` swapped images, the focus that was on `wasFocused` (now hidden) moves to the
// image shown at the same place, if it takes the focus: a mark or a tab keeps it when pressed.
void KeepFocusInPlace(QWidget* screen, QWidget* wasFocused);

// Moves a borderless window of fixed size to the centre of the screen.
void CentreOnScreen(QWidget* window);

}  // namespace vornax
