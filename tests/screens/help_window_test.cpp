// The help window on its own: caption, look, wrapping, showing again, focus back on close.
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include "screens/s6_help.h"

using namespace vornax;

// Each private slot is a Qt Test case; QTEST_MAIN builds the application and runs them, and the
// moc include at the end supplies the meta-object code these slots need.
class HelpWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void showsTheTextWrappedAndOnlyChangesItWhenShownAgain() {
    // A plain window shown first so that ShowHelp has a window to open over and the focus has
    // somewhere to return to on close.
    QWidget below;
    below.resize(200, 100);
    below.show();
    QVERIFY(QTest::qWaitForWindowExposed(&below));
    TF_help help;
    // Constructing the help window does not show it; only ShowHelp does.
    QVERIFY(!help.isVisible());
    QCOMPARE(help.windowTitle(), QStringLiteral("Справочная служба среды \"Ворнакс\""));
    const Qt::WindowFlags flags = help.windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint) && !(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(!help.isModal());
    QCOMPARE(help.font().family(), QStringLiteral("Arial"));
    QVERIFY(help.font().bold());
    QCOMPARE(help.font().pixelSize(), 13);
    QCOMPARE(help.palette().color(QPalette::Window), QColor(Qt::white));

    auto* label = help.findChild<QLabel*>(QStringLiteral("L_help"));
    auto* bevel = help.findChild<QFrame*>(QStringLiteral("Bevel1"));
    QVERIFY(label && bevel);
    QVERIFY(label->wordWrap());
    // Label and bevel both cover the whole window, so wrapped text gets the window's full width
    // and height.
    QCOMPARE(label->geometry(), help.rect());
    QCOMPARE(bevel->geometry(), help.rect());

    const QString longText = QStringLiteral(
        "Переключатель режимов работы ящика. В режиме \"Проверка гипотезы\" ящик предъявляет на "
        "входы тестовые задания. Ваша задача - догадаться, что должно быть на выходах");
    help.ShowHelp(longText, &below);
    QVERIFY(QTest::qWaitForWindowExposed(&help));
    QCOMPARE(label->text(), longText);
    // Wrapped into lines that all fit the window.
    QVERIFY(label->heightForWidth(label->width()) <= help.height());
    // A height above two font lines shows the long text really wrapped instead of running on one
    // line.
    QVERIFY(label->heightForWidth(label->width()) > 2 * label->fontMetrics().height());
    // Kept to prove that a second ShowHelp changes only the text, not where the window stands.
    const QPoint at = help.pos();

    help.ShowHelp(QStringLiteral("Переход к тестированию выбранного ящика"), &below);
    QCOMPARE(help.Text(), QStringLiteral("Переход к тестированию выбранного ящика"));
    QCOMPARE(help.pos(), at);
    QVERIFY(help.isVisible());

    QSignalSpy closed(&help, &TF_help::closed);
    help.close();
    QVERIFY(!help.isVisible());
    QCOMPARE(closed.count(), 1);
    // QTRY_COMPARE polls because the activation of the window below arrives through the event loop
    // after close.
    QTRY_COMPARE(QApplication::activeWindow(), &below);

    // Every text of every screen fits the window once wrapped.
    for (HelpScreen screen : {HelpScreen::Splash, HelpScreen::Selection, HelpScreen::Workbench})
      for (const HelpEntry& entry : HelpEntries(screen))
        for (bool hypothesis : {false, true}) {
          const std::string_view text = entry.TextFor(hypothesis);
          // Set on the label directly, so the window is not shown again; the explicit size is
          // needed because a string_view need not end in a null.
          label->setText(QString::fromUtf8(text.data(), qsizetype(text.size())));
          QVERIFY2(label->heightForWidth(label->width()) <= help.height(), entry.control);
        }

    // Shown any number of times.
    help.ShowHelp(QStringLiteral("Включение/выключение звукового сопровождения"), &below);
    // A closed help window comes back with the next ShowHelp.
    QVERIFY(help.isVisible());
    QCOMPARE(help.Text(), QStringLiteral("Включение/выключение звукового сопровождения"));
  }
};

QTEST_MAIN(HelpWindowTest)
#include "help_window_test.moc"
