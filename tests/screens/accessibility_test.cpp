// The program's own controls as a screen reader finds them through Qt's accessibility
// interfaces: image buttons, marks and tabs with their roles, states and actions, glyph buttons
// as radio buttons of their group, and notices that reach the screen reader as events.
#include "screens/accessibility.h"

#include <QAccessible>
#include <QApplication>
#include <QButtonGroup>
#include <QSignalSpy>
#include <QTest>

#include "screens/controls.h"

using namespace vornax;

namespace {

// Counts the times a widget is shown: each showing is what a screen reader hears of.
class ShowCounter : public QObject {
 public:
  // Counts the Show events the label gets after the filter is installed. The test expects one for
  // each Announce call, even when the text is the same.
  int shows = 0;
  // Returning false lets every event go on to the label, so counting never changes how the label
  // behaves.
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Show) ++shows;
    return false;
  }
};

}  // namespace

class AccessibilityTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs once before every slot, so each queryAccessibleInterface call below gets the interfaces
  // that InstallAccessibility sets up.
  void initTestCase() { InstallAccessibility(); }

  // Each row gives an ImageRole, whether it is on, the QAccessible role expected, the action that
  // should click it, and its checked and selected states. For example, "active tab" expects
  // PageTab, the press action, selected and not checked.
  void imagesAreWhatTheyDo_data() {
    QTest::addColumn<int>("role");
    QTest::addColumn<bool>("on");
    QTest::addColumn<int>("expectedRole");
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("selected");
    QTest::newRow("button") << int(ImageRole::Button) << false << int(QAccessible::Button)
                            << QAccessibleActionInterface::pressAction() << false << false;
    QTest::newRow("mark, clear") << int(ImageRole::CheckBox) << false << int(QAccessible::CheckBox)
                                 << QAccessibleActionInterface::toggleAction() << false << false;
    QTest::newRow("mark, set") << int(ImageRole::CheckBox) << true << int(QAccessible::CheckBox)
                               << QAccessibleActionInterface::toggleAction() << true << false;
    QTest::newRow("active tab") << int(ImageRole::Tab) << true << int(QAccessible::PageTab)
                                << QAccessibleActionInterface::pressAction() << false << true;
  }

  void imagesAreWhatTheyDo() {
    QFETCH(int, role);
    QFETCH(bool, on);
    QFETCH(int, expectedRole);
    QFETCH(QString, action);
    QFETCH(bool, checked);
    QFETCH(bool, selected);
    QWidget screen;
    // The last argument true makes a pressable image. The same call with false in
    // aPictureHasNoAction gives a Graphic that has no press action.
    auto* image = new ImageControl(&screen, "I_x", {0, 0, 40, 20}, QPixmap(), true);
    SetImageAccessibility(image, static_cast<ImageRole>(role), QStringLiteral("Ящик"), on);
    image->setAccessibleDescription(QStringLiteral("Кнопка"));
    screen.show();
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(image);
    QVERIFY(iface);
    QCOMPARE(int(iface->role()), expectedRole);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Ящик"));
    QCOMPARE(iface->text(QAccessible::Description), QStringLiteral("Кнопка"));
    QCOMPARE(bool(iface->state().checked), checked);
    QCOMPARE(bool(iface->state().selected), selected);
    QVERIFY(!iface->state().invisible);
    QAccessibleActionInterface* actions = iface->actionInterface();
    QVERIFY(actions);
    QVERIFY(actions->actionNames().contains(action));
    // The spy counts clicked signals, so the shown image must click exactly once from one doAction
    // call.
    QSignalSpy clicked(image, &ImageControl::clicked);
    actions->doAction(action);
    QCOMPARE(clicked.count(), 1);
    // After hide, the image must report itself invisible, and the second doAction must leave the
    // count at 1.
    image->hide();  // a hidden image is neither showing nor pressed
    QVERIFY(iface->state().invisible);
    actions->doAction(action);
    QCOMPARE(clicked.count(), 1);
  }

  void aPictureHasNoAction() {
    QWidget screen;
    auto* picture = new ImageControl(&screen, "I_pole", {0, 0, 40, 20}, QPixmap(), false);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(picture);
    QCOMPARE(iface->role(), QAccessible::Graphic);
    QVERIFY(!iface->actionInterface()->actionNames().contains(
        QAccessibleActionInterface::pressAction()));
  }

  // Only one and two join the group. sound is checkable but ungrouped, and go is not checkable, so
  // the expected roles split three ways: RadioButton, CheckBox and Button.
  void glyphButtonsOfAGroupAreRadioButtons() {
    QWidget screen;
    QButtonGroup group;
    auto* one = new GlyphButton(&screen, "SB_int1", {0, 0}, QPixmap());
    auto* two = new GlyphButton(&screen, "SB_int2", {30, 0}, QPixmap());
    auto* sound = new GlyphButton(&screen, "SB_zvuk", {60, 0}, QPixmap());
    auto* go = new GlyphButton(&screen, "SB_ytv", {90, 0}, QPixmap());
    for (GlyphButton* b : {one, two, sound}) b->setCheckable(true);
    group.addButton(one);
    group.addButton(two);
    one->setChecked(true);
    QCOMPARE(QAccessible::queryAccessibleInterface(one)->role(), QAccessible::RadioButton);
    QVERIFY(QAccessible::queryAccessibleInterface(one)->state().checked);
    QCOMPARE(QAccessible::queryAccessibleInterface(sound)->role(), QAccessible::CheckBox);
    QCOMPARE(QAccessible::queryAccessibleInterface(go)->role(), QAccessible::Button);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(two);
    // A QButtonGroup is exclusive by default, so pressing two through the interface must also
    // uncheck one.
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY(two->isChecked() && !one->isChecked());
    QAccessible::queryAccessibleInterface(sound)->actionInterface()->doAction(
        QAccessibleActionInterface::toggleAction());
    QVERIFY(sound->isChecked());
  }

  // A notice is a line of the screen that appears anew with every notice (the screen reader
  // speaks a notification when it appears), named by its text and drawing nothing.
  void noticesAppearAnewEachTime() {
    QWidget screen;
    screen.resize(100, 100);
    screen.show();
    // No notice has been given yet, so the last announcement starts empty.
    QVERIFY(LastAnnouncement(&screen).isEmpty());
    // The screen as drawn before any notice, compared again at the end.
    const QImage before = screen.grab().toImage();
    // The first Announce makes the "Announcement" label so it can be found. The filter goes on
    // only afterwards, so this showing is not counted.
    Announce(&screen, QStringLiteral("Выход 1: верно"));
    auto* line = screen.findChild<QLabel*>("Announcement");
    QVERIFY(line);
    ShowCounter counter;
    line->installEventFilter(&counter);
    // The same text comes twice, so a repeated notice must still be shown, and heard, a second
    // time.
    for (const QString& text : {QStringLiteral("Выход 1: верно"), QStringLiteral("Выход 1: верно"),
                                QStringLiteral("Новое задание")}) {
      Announce(&screen, text);
      QCOMPARE(LastAnnouncement(&screen), text);
      QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(line);
      QCOMPARE(iface->role(), QAccessible::Notification);
      QCOMPARE(iface->text(QAccessible::Name), text);
      QVERIFY(!iface->state().invisible);
    }
    // Three loop passes give three showings; a repeat that was not shown again would leave 2.
    QCOMPARE(counter.shows, 3);
    // Every notice reuses the one label rather than adding a new one.
    QCOMPARE(screen.findChildren<QLabel*>("Announcement").size(), 1);
    // The grab matches the one taken before any notice, so the label draws nothing on the screen.
    QCOMPARE(screen.grab().toImage(), before);
  }
};

// QTEST_MAIN makes the application object and runs each private slot, feeding each test the rows
// from its _data slot.
QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
