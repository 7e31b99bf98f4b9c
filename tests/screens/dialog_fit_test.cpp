// Qt's own dialogs of the print window on a small screen at a large scale: the print dialog,
// also expanded ("Параметры"), and the printer's properties fit the screen as the program's own
// windows do. Run on a 1024 × 768 screen at QT_SCALE_FACTOR 1.5 and 2; the application is made
// as the program makes it, at the largest scale at which the screens fit.
#include <QApplication>
#include <QFontInfo>
#include <QPrintDialog>
#include <QPushButton>
#include <QScreen>
#include <optional>

#include "screen_util.h"
#include "screens/controls.h"
#include "screens/russian.h"
#include "screens/window_scale.h"

using namespace vornax;
using namespace vornax::test;

namespace {

// The window with room for a title bar above it, as the window manager puts it.
QRect WithTitleBar(const QWidget* w) {
  const QRect frame = w->frameGeometry();
  return frame.top() < w->geometry().top() ? frame : frame.adjusted(0, -kFitTitleBar, 0, 0);
}

QString Describe(const QWidget* w) {
  const QRect r = WithTitleBar(w);
  const QRect screen = w->screen()->availableGeometry();
  return QStringLiteral("%1: %2,%3 %4x%5 on %6x%7, font %8 px")
      .arg(w->metaObject()->className())
      .arg(r.x())
      .arg(r.y())
      .arg(r.width())
      .arg(r.height())
      .arg(screen.width())
      .arg(screen.height())
      .arg(QFontInfo(w->font()).pixelSize());
}

bool Fits(const QWidget* w) {
  return w->screen()->availableGeometry().contains(WithTitleBar(w));
}

QPushButton* ButtonOf(QWidget* dialog, const QString& part) {
  for (QPushButton* b : dialog->findChildren<QPushButton*>())
    if (b->text().contains(part)) return b;
  return nullptr;
}

}  // namespace

class DialogFitTest : public ScreenTest {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QApplication::setFont(ArialPx(16));
    SetUpRussian();
  }

  void printDialogsFitTheScreen() {
    const AssetLocator assets = SourceAssets();
    Program p(assets);
    p.F_pole.Enter(QStringLiteral("11101"), QStringLiteral("no"));
    Click(&p.F_pole, "I_pp_2");
    QVERIFY(QTest::qWaitForWindowExposed(&p.F_podg_pech));
    QStringList seen;
    bool expanded = false;
    WhenModal<QPrintDialog>([&](QPrintDialog* d) {
      const bool fitted =
          QTest::qWaitForWindowExposed(d) && QTest::qWaitFor([d] { return Fits(d); }, 5000);
      seen << Describe(d) + (fitted ? "" : " does not fit");
      QPushButton* options = ButtonOf(d, QStringLiteral(">>"));
      if (options) {
        options->click();
        // Grown at once; fitted (and moved by the window manager) soon after.
        const bool grownFits = QTest::qWaitFor([d] { return Fits(d); }, 5000);
        expanded = true;
        seen << Describe(d) + (grownFits ? "" : " does not fit");
      }
      auto* properties = d->findChild<QPushButton*>(QStringLiteral("properties"));
      if (properties && properties->isEnabled()) {
        WhenModal<QDialog>(
            [&](QDialog* shown) {
              const bool fitted = QTest::qWaitForWindowExposed(shown) &&
                                  QTest::qWaitFor([shown] { return Fits(shown); }, 5000);
              seen << Describe(shown) + (fitted ? "" : " does not fit");
              shown->reject();
            },
            d);
        properties->click();
      }
      d->reject();
    });
    Get<QPushButton>(&p.F_podg_pech, "B_Pechat")->click();
    QVERIFY2(!seen.join('\n').contains("does not fit"), qPrintable(seen.join('\n')));
    QVERIFY(expanded);
    // Collapsed, expanded, and the properties: each shown, on the screen.
    QVERIFY2(seen.size() == 3, qPrintable(seen.join('\n')));
    qInfo("%s", qPrintable(seen.join('\n')));
  }
};

// The application as the program makes it: at the scale asked for, then, when the screens do
// not fit, anew at the largest scale at which they do.
int main(int argc, char** argv) {
  DialogFitTest::initMain();
  std::optional<QApplication> app(std::in_place, argc, argv);
  if (const std::optional<double> scale = ScaleToFitScreen()) {
    app.reset();
    qputenv("QT_SCALE_FACTOR", QByteArray::number(*scale, 'f', 2));
    app.emplace(argc, argv);
  }
  app->setAttribute(Qt::AA_Use96Dpi, true);
  DialogFitTest test;
  QTEST_SET_MAIN_SOURCE_PATH
  return QTest::qExec(&test, argc, argv);
}

#include "dialog_fit_test.moc"
