#include "screens/widgets.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>

#include "boxes/text1251.h"
#include "screens/assets.h"

namespace vornax {

QPixmap Pictures::Load(const QString& file) {
  if (const auto it = loaded_.constFind(file); it != loaded_.constEnd()) return *it;
  const QString path = assets_.Find(file);
  QPixmap pixmap;
  if (path.isEmpty() || !pixmap.load(path)) missing_ << file;
  loaded_.insert(file, pixmap);
  return pixmap;
}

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
  if (row.at.size().isEmpty())
    w->move(row.at.topLeft());
  else
    w->setGeometry(row.at);
  return w;
}

void Pictures::Report(QWidget* screen) const {
  if (missing_.isEmpty()) return;
  auto* box = new QMessageBox(QMessageBox::Critical, QStringLiteral("Ворнакс"),
                              QStringLiteral("Не удалось прочитать картинки:\n%1\n\nИскали в:\n%2")
                                  .arg(missing_.join('\n'), assets_.Dirs().join('\n')),
                              QMessageBox::Ok, screen);
  box->setObjectName("MissingPictures");
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setModal(false);
  box->show();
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
  if (pointingHand) setCursor(Qt::PointingHandCursor);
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

GlyphButton::GlyphButton(QWidget* parent, const QString& name, QPoint at, const QPixmap& strip)
    : QAbstractButton(parent), strip_(strip) {
  setObjectName(name);
  setGeometry(QRect(at, QSize(25, 25)));
  setFocusPolicy(Qt::NoFocus);
  setCursor(Qt::PointingHandCursor);
}

int GlyphButton::GlyphIndex() const {
  if (!isEnabled()) return 1;
  if (isDown()) return 3;
  return isChecked() ? 2 : 0;
}

void GlyphButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (strip_.isNull()) {
    p.fillRect(rect(), isChecked() ? QColor(200, 200, 120) : QColor(70, 80, 100));
    p.setPen(Qt::black);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    return;
  }
  const int w = strip_.width() / 4;
  p.drawPixmap(rect(), strip_, QRect(GlyphIndex() * w, 0, w, strip_.height()));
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
    ControlRow row = kLayout[i];
    row.at.translate(panel);
    *images[i] = static_cast<ImageControl*>(PlaceControl(screen, &pictures, row));
  }
  for (ImageControl* c : {panel_, yes1_, yes2_, no1_, no2_}) c->hide();
  connect(panel_, &ImageControl::hovered, this, [this] { Highlight(false, false); });
  connect(yes1_, &ImageControl::hovered, this, [this] { Highlight(true, false); });
  connect(no1_, &ImageControl::hovered, this, [this] { Highlight(false, true); });
  connect(yes2_, &ImageControl::clicked, this, &ExitConfirmation::confirmed);
  connect(no2_, &ImageControl::clicked, this, [this] {
    Close();
    emit closed();
  });
}

void ExitConfirmation::Open() {
  for (ImageControl* c : {panel_, yes1_, yes2_, no1_, no2_}) c->raise();
  panel_->show();
  Highlight(false, false);
}

void ExitConfirmation::Close() {
  for (ImageControl* c : {panel_, yes1_, yes2_, no1_, no2_}) c->hide();
}

void ExitConfirmation::Highlight(bool yes, bool no) {
  yes1_->setVisible(!yes);
  yes2_->setVisible(yes);
  no1_->setVisible(!no);
  no2_->setVisible(no);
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

QFont ArialPx(int px, bool bold) {
  QFont f(QStringLiteral("Arial"));
  f.setPixelSize(px);
  f.setBold(bold);
  return f;
}

void CentreOnScreen(QWidget* window) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  QRect r(QPoint(0, 0), window->size());
  r.moveCenter(screen->availableGeometry().center());
  window->move(r.topLeft());
}

}  // namespace vornax
