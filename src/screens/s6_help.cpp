#include "screens/s6_help.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QStyleHints>
#include <QTableView>
#include <QTimer>
#include <QWindow>
#include <utility>

#include "screens/accessibility.h"
#include "screens/controls.h"

namespace vornax {

namespace {

// Outer size 347 × 129: the client area inside a thin frame and a title bar of 24 pixels;
// wider where the title bar needs more room for the whole title. The longest text (I_jachik)
// takes six lines of it.
constexpr int kClientWidth = 343;
constexpr int kClientHeight = 103;

// The text lies inside the bevel, both over the whole client area.
// clang-format off
const ControlRow kLayout[] = {
    {"Bevel1", {0, 0, kClientWidth, kClientHeight}, ControlKind::Frame},
    {"L_help", {0, 0, kClientWidth, kClientHeight}, ControlKind::Label},
};
// clang-format on

}  // namespace

TF_help::TF_help(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
  SetUpWindow(this, QStringLiteral("F_help"), QStringLiteral("Справочная служба среды \"Ворнакс\""),
              {kClientWidth, kClientHeight}, ArialPx(13, true));
  OfferOnlyClose(this);
  QPalette p = palette();
  p.setColor(QPalette::Window, Qt::white);
  p.setColor(QPalette::WindowText, Qt::black);
  setPalette(p);
  setAutoFillBackground(true);

  for (const ControlRow& row : kLayout) PlaceControl(this, nullptr, row);
  bevel_ = findChild<QFrame*>(QStringLiteral("Bevel1"));
  bevel_->setFrameStyle(QFrame::Box | QFrame::Sunken);
  MarkAsDecoration(bevel_);
  label_ = findChild<QLabel*>(QStringLiteral("L_help"));
  label_->setWordWrap(true);
  label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label_->setMargin(3);
}

void TF_help::FitTitle() {
  if (std::exchange(titleFitted_, true)) return;
  const int width = WidthForTitle(windowTitle(), kClientWidth);
  if (width == kClientWidth) return;
  setFixedSize(width, kClientHeight);
  for (QWidget* w : {static_cast<QWidget*>(bevel_), static_cast<QWidget*>(label_)})
    w->resize(width, kClientHeight);
}

void TF_help::ShowHelp(const QString& text, QWidget* below, QWidget* described, bool byKey) {
  FitTitle();
  label_->setText(text);
  below_ = below;
  described_ = described;
  // A window manager keeps it above the screen it explains, also when that screen changes.
  if (below && below->window() != this) {
    winId();
    below->window()->winId();
    windowHandle()->setTransientParent(below->window()->windowHandle());
  }
  if (!isVisible()) {
    const QScreen* screen = below ? below->screen() : QGuiApplication::primaryScreen();
    if (screen) move(screen->geometry().center() - rect().center());
    setAttribute(Qt::WA_ShowWithoutActivating, !byKey);
    // Where the window system activates every new window anyway, the student's window gets
    // the keyboard back: an activation right after the window appears is handed back.
    giveBack_ = byKey ? nullptr : QApplication::activeWindow();
    if (giveBack_ == this) giveBack_ = nullptr;
    show();
    if (giveBack_)
      QTimer::singleShot(QGuiApplication::styleHints()->mouseDoubleClickInterval(), this,
                         [this] { giveBack_ = nullptr; });
  }
  raise();
  if (byKey) {
    giveBack_ = nullptr;
    activateWindow();
    setFocus(Qt::OtherFocusReason);
  }
}

void TF_help::showEvent(QShowEvent* event) {
  FitTitle();  // also when shown other than through ShowHelp
  QWidget::showEvent(event);
}

void TF_help::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && QApplication::activeWindow() == this &&
      giveBack_ && giveBack_->isVisible())
    std::exchange(giveBack_, nullptr)->activateWindow();
}

void TF_help::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
      close();
      return;
    default:
      QWidget::keyPressEvent(event);
  }
}

QString TF_help::Text() const {
  return label_->text();
}

void TF_help::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  const bool hadFocus = isActiveWindow();
  if (described_ && described_->isVisible()) {
    described_->window()->raise();
    described_->window()->activateWindow();
    if (hadFocus || !QApplication::focusWidget()) described_->setFocus(Qt::OtherFocusReason);
  } else if (below_ && below_->isVisible()) {
    below_->raise();
    below_->activateWindow();
  }
  emit closed();
}

ContextHelp::ContextHelp(HelpScreen screen, QWidget* window, const QString& menuName, TF_help* help,
                         std::function<bool()> hypothesisMode)
    : QObject(window),
      screen_(screen),
      window_(window),
      help_(help),
      hypothesisMode_(std::move(hypothesisMode)),
      menu_(new QMenu(window)) {
  setObjectName(QStringLiteral("ContextHelp"));
  menu_->setObjectName(menuName);
  // Dark and gold like the screens it opens on.
  menu_->setStyleSheet(QStringLiteral(
      "QMenu { background: #0d1b3e; color: white; border: 1px solid #f2b632; padding: 3px; }"
      "QMenu::item { padding: 4px 18px; }"
      "QMenu::item:selected { background: #f2b632; color: #0d1b3e; }"));
  QAction* n1 = menu_->addAction(QStringLiteral("Что это такое?"));
  n1->setObjectName(QStringLiteral("N1"));
  connect(n1, &QAction::triggered, this, &ContextHelp::N1Click);
  for (const QKeySequence& key : {QKeySequence(Qt::Key_F1), QKeySequence(Qt::SHIFT | Qt::Key_F1)}) {
    auto* shortcut = new QShortcut(key, window);
    connect(shortcut, &QShortcut::activated, this, &ContextHelp::ExplainFocused);
  }
  Attach();
}

QString ContextHelp::TextOf(const QWidget* control) const {
  const HelpEntry* entry = bound_.value(const_cast<QWidget*>(control));
  if (!entry) return {};
  const std::string_view text = entry->TextFor(hypothesisMode_ && hypothesisMode_());
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

void ContextHelp::ExplainFocused() {
  QWidget* focus = window_->focusWidget();
  // A screen without a focused control (the splash) is explained as a whole: its first text.
  if (!focus || focus == window_) {
    const auto entries = HelpEntries(screen_);
    if (entries.empty()) return;
    focus = window_->findChild<QWidget*>(QString::fromUtf8(entries.front().control));
  }
  if (!focus || !focus->isVisible()) return;
  const QString text = TextOf(focus);
  if (text.isEmpty()) return;
  helpText_ = text;
  described_ = focus == window_->focusWidget() ? focus : nullptr;
  Show(true);
}

void ContextHelp::Attach() {
  for (const HelpEntry& entry : HelpEntries(screen_)) {
    const QString name = QString::fromUtf8(entry.control);
    QWidget* target = window_->objectName() == name ? window_ : nullptr;
    if (!target) target = window_->findChild<QWidget*>(name);
    if (!target) qFatal("%s has no control %s", qPrintable(window_->objectName()), entry.control);
    Bind(target, &entry);
  }
}

void ContextHelp::Bind(QWidget* target, const HelpEntry* entry) {
  if (bound_.contains(target)) return;
  bound_.insert(target, entry);
  target->installEventFilter(this);
  if (entry->onMouseMove) target->setMouseTracking(true);
  // A list or grid receives its mouse through its viewport, its header row and its scroll
  // bars; all of them are the control (and the scroll bars' own menu is not offered).
  if (auto* area = qobject_cast<QAbstractScrollArea*>(target)) {
    QList<QWidget*> parts{area->viewport(), area->verticalScrollBar(), area->horizontalScrollBar()};
    if (auto* table = qobject_cast<QTableView*>(area))
      parts << table->horizontalHeader()->viewport() << table->verticalHeader()->viewport();
    for (QWidget* part : parts) {
      bound_.insert(part, entry);
      part->installEventFilter(this);
      if (entry->onMouseMove) part->setMouseTracking(true);
    }
  }
}

bool ContextHelp::eventFilter(QObject* watched, QEvent* event) {
  const HelpEntry* entry = bound_.value(watched);
  if (!entry) return QObject::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      if (!entry->onMouseMove) {
        const bool hypothesis = hypothesisMode_ && hypothesisMode_();
        const std::string_view text = entry->TextFor(hypothesis);
        helpText_ = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
      }
      break;
    case QEvent::MouseMove:
      if (entry->onMouseMove) helpText_ = QString::fromUtf8(entry->text);
      break;
    case QEvent::ContextMenu: {
      const auto* e = static_cast<QContextMenuEvent*>(event);
      menuByKey_ = e->reason() == QContextMenuEvent::Keyboard;
      described_ = qobject_cast<QWidget*>(watched);
      menu_->popup(e->globalPos());
      return true;  // the control's own menu (an edit field's) is not offered
    }
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

void ContextHelp::N1Click() {
  Show(std::exchange(menuByKey_, false));
}

void ContextHelp::Show(bool byKey) {
  // The focus goes back to the control explained when it can hold it, else where it was.
  QWidget* back = described_;
  if (back && back->focusPolicy() == Qt::NoFocus) back = window_->focusWidget();
  if (help_) help_->ShowHelp(helpText_, window_, back, byKey);
}

}  // namespace vornax
