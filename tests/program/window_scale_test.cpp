// Fixed-size windows on a screen too small for the scale asked for: the largest scale at which
// they fit, worked out for a table of screens and taken by the real program on a small
// virtual screen (the offscreen platform's 800 × 600 at QT_SCALE_FACTOR 3 or 2).
#include "screens/window_scale.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace vornax;

class WindowScaleTest : public QObject {
  Q_OBJECT
 private slots:
  void fittingScale_data() {
    QTest::addColumn<double>("current");
    QTest::addColumn<int>("freeWidth");
    QTest::addColumn<int>("freeHeight");
    QTest::addColumn<double>("expected");  // 0: fits as it is
    QTest::newRow("fits") << 1.0 << 1366 << 728 << 0.0;
    QTest::newRow("exactly") << 1.0 << 792 << 542 << 0.0;
    QTest::newRow("laptop at 2") << 2.0 << 683 << 364 << 1.34;  // 1366 × 728 free
    QTest::newRow("laptop at 3") << 3.0 << 455 << 242 << 1.33;  // height decides
    QTest::newRow("narrow") << 1.0 << 700 << 1000 << 0.88;      // width decides
    QTest::newRow("one pixel short") << 1.0 << 791 << 542 << 0.99;
    QTest::newRow("tiny") << 1.0 << 40 << 30 << 0.1;  // never below 0.1
  }
  void fittingScale() {
    QFETCH(double, current);
    QFETCH(int, freeWidth);
    QFETCH(int, freeHeight);
    QFETCH(double, expected);
    const std::optional<double> got = FittingScale(current, freeWidth, freeHeight);
    if (expected == 0) {
      QVERIFY(!got);
      return;
    }
    QVERIFY(got);
    QCOMPARE(*got, expected);
    // It fits, and a hundredth more would not (the physical screen is free × current).
    if (expected > 0.1) {
      QVERIFY(792 * *got <= freeWidth * current + 1e-9 &&
              542 * *got <= freeHeight * current + 1e-9);
      QVERIFY(792 * (*got + 0.01) > freeWidth * current ||
              542 * (*got + 0.01) > freeHeight * current);
    }
  }

  // The real program on the offscreen platform's 800 × 600 screen.
  void theProgramTakesAScaleThatFits_data() {
    QTest::addColumn<QString>("asked");
    QTest::addColumn<bool>("rescaled");
    QTest::newRow("3") << "3" << true;
    QTest::newRow("2") << "2" << true;
    QTest::newRow("1") << "1" << false;
  }
  void theProgramTakesAScaleThatFits() {
    QFETCH(QString, asked);
    QFETCH(bool, rescaled);
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("QT_SCALE_FACTOR", asked);
    env.insert("HOME", home.path());
    env.insert("XDG_STATE_HOME", home.filePath("state"));
    env.insert("XDG_CONFIG_HOME", home.filePath("config"));
    env.insert("XDG_DATA_HOME", home.filePath("data"));
    env.insert("VORNAX_TRACE", "1");
    QProcess vornax;
    vornax.setProcessEnvironment(env);
    vornax.setWorkingDirectory(home.path());
    vornax.start(QStringLiteral(VORNAX_EXE), {});
    QVERIFY(vornax.waitForStarted());
    QByteArray err;
    QElapsedTimer clock;
    clock.start();
    while (!err.contains("shown F_zast") && clock.elapsed() < 60000 &&
           vornax.state() == QProcess::Running) {
      vornax.waitForReadyRead(200);
      err += vornax.readAllStandardError();
    }
    vornax.kill();
    vornax.waitForFinished(10000);
    QVERIFY2(err.contains("shown F_zast"), err.constData());
    const QRegularExpressionMatch m =
        QRegularExpression(R"(do not fit the screen; scale (\d+\.\d\d))").match(QString(err));
    QCOMPARE(m.hasMatch(), rescaled);
    if (!rescaled) return;
    const double scale = m.captured(1).toDouble();
    // 792 × 542 fits 800 × 600 from 1.01 down; the screen's free size in whole pixels at the
    // asked scale may cost a hundredth.
    QVERIFY2(scale >= 0.99 && scale <= 1.01, qPrintable(m.captured(1)));
  }
};

QTEST_MAIN(WindowScaleTest)
#include "window_scale_test.moc"
