#include "screens/accessibility.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <algorithm>

#include "screens/controls.h"

namespace vornax {

namespace {

const char* const kRole = "vornaxImageRole";
const char* const kOn = "vornaxImageOn";
const char* const kPressTarget = "vornaxPressTarget";
const char* const kField = "vornaxField";
const char* const kDecoration = "vornaxDecoration";
const char* const kToldChoice = "vornaxToldChoice";
const QString kNoticeName = QStringLiteral("Announcement");

// The notice line of a screen: shown anew for every notice, never painted.
class NoticeLine : public QLabel {
  Q_OBJECT  // findChild<NoticeLine*> needs its meta-object

      public : explicit NoticeLine(QWidget* screen)
      : QLabel(screen) {
    setObjectName(kNoticeName);
    setGeometry(0, 0, 1, 1);
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  void paintEvent(QPaintEvent*) override {}
};

class AccessibleNotice : public QAccessibleWidget {
 public:
  explicit AccessibleNotice(QWidget* w) : QAccessibleWidget(w, QAccessible::Notification) {}
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return static_cast<QLabel*>(widget())->text();
    return QAccessibleWidget::text(t);
  }
};

class AccessibleImage : public QAccessibleWidget {
 public:
  explicit AccessibleImage(QWidget* w) : QAccessibleWidget(w) {}

  ImageRole Kind() const {
    const QVariant role = widget()->property(kRole);
    if (role.isValid()) return static_cast<ImageRole>(role.toInt());
    return widget()->cursor().shape() == Qt::PointingHandCursor ? ImageRole::Button
                                                                : ImageRole::Picture;
  }

  QAccessible::Role role() const override {
    switch (Kind()) {
      case ImageRole::Button:
        return QAccessible::Button;
      case ImageRole::CheckBox:
        return QAccessible::CheckBox;
      case ImageRole::Tab:
        return QAccessible::PageTab;
      case ImageRole::Dialog:
        return QAccessible::Dialog;
      case ImageRole::Picture:
        break;
    }
    return QAccessible::Graphic;
  }

  // The twin that takes the keyboard for this image (a confirmation's highlighted answer).
  QWidget* Target() const {
    return qobject_cast<QWidget*>(widget()->property(kPressTarget).value<QObject*>());
  }
  bool FocusThroughTarget() const {
    return Target() && Target()->focusPolicy() != Qt::NoFocus && widget()->isVisible();
  }

  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    // The keys reach it as its twin: Tab highlights it and gives the twin the keyboard.
    if (FocusThroughTarget()) s.focusable = true;
    const bool on = widget()->property(kOn).toBool();
    switch (Kind()) {
      case ImageRole::CheckBox:
        s.checkable = true;
        s.checked = on;
        break;
      case ImageRole::Tab:
        s.selectable = true;
        s.selected = on;
        break;
      default:
        break;
    }
    return s;
  }

  QStringList actionNames() const override {
    switch (Kind()) {
      case ImageRole::Button:
      case ImageRole::Tab:
        if (FocusThroughTarget())
          return QStringList{pressAction(), setFocusAction()} + QAccessibleWidget::actionNames();
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
      case ImageRole::CheckBox:
        return QStringList{toggleAction()} + QAccessibleWidget::actionNames();
      case ImageRole::Picture:
      case ImageRole::Dialog:
        break;
    }
    return QAccessibleWidget::actionNames();
  }

  void doAction(const QString& action) override {
    if (action == pressAction() || action == toggleAction()) {
      if (!widget()->isVisible() || !actionNames().contains(action)) return;
      QObject* target = widget()->property(kPressTarget).value<QObject*>();
      QMetaObject::invokeMethod(target ? target : widget(), "clicked");
      return;
    }
    // Focused as by the keys: highlighted as the mouse does it, the twin takes the keyboard.
    if (action == setFocusAction() && FocusThroughTarget()) {
      QPointer<QWidget> target = Target();
      QMetaObject::invokeMethod(widget(), "hovered");
      if (target && target->isVisible()) target->setFocus(Qt::OtherFocusReason);
      return;
    }
    QAccessibleWidget::doAction(action);
  }
};

// A glyph button: a radio button in an exclusive group, a check box when it toggles alone, a
// push button otherwise.
class AccessibleGlyph : public QAccessibleWidget {
 public:
  explicit AccessibleGlyph(QWidget* w) : QAccessibleWidget(w) {}
  QAbstractButton* Button() const { return static_cast<QAbstractButton*>(widget()); }

  QAccessible::Role role() const override {
    if (!Button()->isCheckable()) return QAccessible::Button;
    if (Button()->group() && Button()->group()->exclusive()) return QAccessible::RadioButton;
    return QAccessible::CheckBox;
  }

  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.pressed = Button()->isDown();
    if (Button()->isCheckable()) {
      s.checkable = true;
      s.checked = Button()->isChecked();
    }
    return s;
  }

  QStringList actionNames() const override {
    return {role() == QAccessible::CheckBox ? toggleAction() : pressAction()};
  }

  void doAction(const QString& action) override {
    if (action == pressAction() || action == toggleAction()) Button()->click();
  }
};

// A control whose text a screen reader reads: the parts of the text interface that no control
// of the screens lays out (no character boxes, attributes or scrolling).
class AccessibleText : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  AccessibleText(QWidget* w, QAccessible::Role role) : QAccessibleWidget(w, role) {}

  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
  }
  QRect characterRect(int) const override { return {}; }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}
  QString attributes(int offset, int* start, int* end) const override {
    *start = *end = offset;
    return {};
  }
};

// A field of the screens: text a screen reader reads, editable only while the student may type
// into it (the outputs in testing mode and the task's inputs in hypothesis mode are not). Text
// written through it (dictation, voice control: AT-SPI's set_text_contents) goes in as typing
// does: through the field's own editing, its validator and length limit, and the screen hears
// of it as of the student's keys.
class AccessibleField : public AccessibleText, public QAccessibleEditableTextInterface {
 public:
  explicit AccessibleField(QLineEdit* e) : AccessibleText(e, QAccessible::EditableText) {}
  QLineEdit* Edit() const { return static_cast<QLineEdit*>(widget()); }

  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::EditableTextInterface)
      return static_cast<QAccessibleEditableTextInterface*>(this);
    return AccessibleText::interface_cast(t);
  }

  void deleteText(int start, int end) override { replaceText(start, end, QString()); }
  void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
  // Typed over the range: QLineEdit::insert() replaces the selection as a key would.
  void replaceText(int start, int end, const QString& text) override {
    QLineEdit* e = Edit();
    if (!e->isVisible() || !e->isEnabled() || e->isReadOnly()) return;
    const int size = int(e->text().size());
    start = std::clamp(start, 0, size);
    end = std::clamp(end < 0 ? size : end, start, size);
    if (end > start) {
      e->setSelection(start, end - start);
    } else {
      e->deselect();
      e->setCursorPosition(start);
    }
    if (!text.isEmpty())
      e->insert(text);
    else if (end > start)
      e->del();
  }
  // The value interface's way, all of it at once.
  void setText(QAccessible::Text t, const QString& text) override {
    if (t != QAccessible::Value) return AccessibleText::setText(t, text);
    replaceText(0, characterCount(), text);
  }

  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.readOnly = Edit()->isReadOnly();
    s.editable = !s.readOnly;
    s.selectableText = true;
    return s;
  }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return Edit()->text();
    return QAccessibleWidget::text(t);
  }

  void selection(int index, int* start, int* end) const override {
    *start = *end = 0;
    if (index == 0 && Edit()->hasSelectedText()) {
      *start = Edit()->selectionStart();
      *end = Edit()->selectionEnd();
    }
  }
  int selectionCount() const override { return Edit()->hasSelectedText() ? 1 : 0; }
  void addSelection(int start, int end) override { setSelection(0, start, end); }
  void removeSelection(int) override { Edit()->deselect(); }
  void setSelection(int, int start, int end) override { Edit()->setSelection(start, end - start); }
  int cursorPosition() const override { return Edit()->cursorPosition(); }
  void setCursorPosition(int position) override { Edit()->setCursorPosition(position); }
  QString text(int start, int end) const override { return Edit()->text().mid(start, end - start); }
  int characterCount() const override { return int(Edit()->text().size()); }
};

// A list to choose from (QComboBox). Qt on Linux names a combo box by its current choice, so a
// screen reader says "протокол тестирования, протокол тестирования" and never what is chosen.
// Here the name is the combo box's own or its label's ("Тип протокола"), falling back to the
// choice only when it has neither; the choice is its value and its text, read but not typed.
class AccessibleChoice : public AccessibleText {
 public:
  explicit AccessibleChoice(QComboBox* combo) : AccessibleText(combo, QAccessible::ComboBox) {}
  QComboBox* Combo() const { return static_cast<QComboBox*>(widget()); }

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return Combo()->currentText();
    const QString text = QAccessibleWidget::text(t);
    return t == QAccessible::Name && text.isEmpty() ? Combo()->currentText() : text;
  }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.expandable = true;
    s.expanded = Combo()->view()->isVisible();
    s.collapsed = !s.expanded;
    s.hasPopup = true;
    s.editable = Combo()->isEditable();
    return s;
  }

  // The popup list, and the typing line of a combo box that takes typing.
  int childCount() const override { return Combo()->lineEdit() ? 2 : 1; }
  QAccessibleInterface* child(int index) const override {
    QWidget* part = index == 0   ? static_cast<QWidget*>(Combo()->view())
                    : index == 1 ? Combo()->lineEdit()
                                 : nullptr;
    return part ? QAccessible::queryAccessibleInterface(part) : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    for (int i = 0; i < childCount(); ++i)
      if (child && this->child(i) && child->object() == this->child(i)->object()) return i;
    return -1;
  }

  QStringList actionNames() const override {
    return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
  }
  void doAction(const QString& action) override {
    if (action != showMenuAction() && action != pressAction())
      return QAccessibleWidget::doAction(action);
    if (Combo()->view()->isVisible())
      Combo()->hidePopup();
    else
      Combo()->showPopup();
  }

  void selection(int, int* start, int* end) const override { *start = *end = 0; }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  QString text(int start, int end) const override {
    return Combo()->currentText().mid(start, end - start);
  }
  int characterCount() const override { return int(Combo()->currentText().size()); }
};

// Qt tells a new choice as a change of the combo box's value, which the Linux bridge passes on
// as a change of its name; a screen reader that reads the name hears "Тип протокола" again. The
// text changes too, and that carries the new choice.
void TellChoices(QComboBox* combo) {
  if (combo->property(kToldChoice).isValid()) return;
  combo->setProperty(kToldChoice, combo->currentText());
  QObject::connect(combo, &QComboBox::currentTextChanged, combo, [combo](const QString& now) {
    const QString was = combo->property(kToldChoice).toString();
    combo->setProperty(kToldChoice, now);
    QAccessibleTextUpdateEvent event(combo, 0, was, now);
    QAccessible::updateAccessibility(&event);
  });
}

// The program's windows: the three screens are frames, the print and help windows dialogs (a
// plain window would be a "filler" to a screen reader).
// A window of the program. Its decorations (a bevel drawn round the text) are no nodes of their
// own: a screen reader would find them as unnamed frames.
class AccessibleWindow : public QAccessibleWidget {
 public:
  AccessibleWindow(QWidget* w, QAccessible::Role role) : QAccessibleWidget(w, role) {}

  int childCount() const override { return int(Children().size()); }
  QAccessibleInterface* child(int index) const override {
    const QList<QAccessibleInterface*> children = Children();
    return index >= 0 && index < children.size() ? children[index] : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return Children().indexOf(const_cast<QAccessibleInterface*>(child));
  }

 private:
  QList<QAccessibleInterface*> Children() const {
    QList<QAccessibleInterface*> children;
    for (int i = 0; i < QAccessibleWidget::childCount(); ++i) {
      QAccessibleInterface* c = QAccessibleWidget::child(i);
      if (c && !(c->object() && c->object()->property(kDecoration).toBool())) children << c;
    }
    return children;
  }
};

QAccessibleInterface* Factory(const QString& className, QObject* object) {
  if (className == QLatin1String("vornax::TF_zast") ||
      className == QLatin1String("vornax::TF_otkr") ||
      className == QLatin1String("vornax::TF_pole"))
    return new AccessibleWindow(static_cast<QWidget*>(object), QAccessible::Window);
  if (className == QLatin1String("vornax::TF_podg_pech") ||
      className == QLatin1String("vornax::TF_help"))
    return new AccessibleWindow(static_cast<QWidget*>(object), QAccessible::Dialog);
  if (auto* notice = dynamic_cast<NoticeLine*>(object)) return new AccessibleNotice(notice);
  if (auto* edit = qobject_cast<QLineEdit*>(object); edit && edit->property(kField).toBool())
    return new AccessibleField(edit);
  if (auto* image = qobject_cast<ImageControl*>(object)) return new AccessibleImage(image);
  if (auto* combo = qobject_cast<QComboBox*>(object)) {
    TellChoices(combo);
    return new AccessibleChoice(combo);
  }
  if (auto* glyph = qobject_cast<GlyphButton*>(object)) return new AccessibleGlyph(glyph);
  return nullptr;
}

}  // namespace

void InstallAccessibility() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  QAccessible::installFactory(Factory);
}

void SetImageAccessibility(QWidget* image, ImageRole role, const QString& name, bool on) {
  const bool wasOn = image->property(kOn).toBool();
  image->setProperty(kRole, static_cast<int>(role));
  image->setProperty(kOn, on);
  if (image->accessibleName() != name) image->setAccessibleName(name);
  if (wasOn != on && (role == ImageRole::CheckBox || role == ImageRole::Tab)) {
    QAccessible::State changed;
    changed.checked = role == ImageRole::CheckBox;
    changed.selected = role == ImageRole::Tab;
    QAccessibleStateChangeEvent event(image, changed);
    QAccessible::updateAccessibility(&event);
  }
}

void MarkAsField(QWidget* edit) {
  edit->setProperty(kField, true);
}

void MarkAsDecoration(QWidget* decoration) {
  decoration->setProperty(kDecoration, true);
}

void PressAs(QWidget* image, QWidget* target) {
  image->setProperty(kPressTarget, QVariant::fromValue<QObject*>(target));
}

void Announce(QWidget* screen, const QString& text) {
  auto* line = screen->findChild<NoticeLine*>(kNoticeName, Qt::FindDirectChildrenOnly);
  if (!line) line = new NoticeLine(screen);
  // Shown anew, so that the screen reader hears of it even when the text repeats.
  line->hide();
  line->setText(text);
  line->setAccessibleName(text);
  line->show();
  QAccessibleEvent alert(line, QAccessible::Alert);
  QAccessible::updateAccessibility(&alert);
}

void ClearAnnouncement(QWidget* screen) {
  auto* line = screen->findChild<NoticeLine*>(kNoticeName, Qt::FindDirectChildrenOnly);
  if (!line || line->text().isEmpty()) return;
  line->hide();
  line->clear();
  line->setAccessibleName(QString());
}

QString LastAnnouncement(const QWidget* screen) {
  const auto* line = screen->findChild<NoticeLine*>(kNoticeName, Qt::FindDirectChildrenOnly);
  return line ? line->text() : QString();
}

}  // namespace vornax

#include "accessibility.moc"
