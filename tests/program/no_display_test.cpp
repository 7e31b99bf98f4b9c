// The program started where no window can open: one Russian line and status 1, never Qt's
// abort; where a window can open (offscreen) it starts as usual.
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

namespace {

// Each case starts the program as a separate process, so a failed platform start ends only that
// child, and the test judges it by exit status and output.
class NoDisplay : public QObject {
  Q_OBJECT

 private slots:
  void refusedInOneLine_data() {
    QTest::addColumn<QString>("platform");  // empty: QT_QPA_PLATFORM unset
    QTest::addColumn<QString>("display");
    QTest::addColumn<QStringList>("args");
    QTest::newRow("no session at all") << QString() << QString() << QStringList();
    QTest::newRow("xcb asked, no DISPLAY") << QStringLiteral("xcb") << QString() << QStringList();
    // The environment here names offscreen, which would open a window; the case passes only if the
    // -platform argument overrides it.
    QTest::newRow("-platform xcb, no DISPLAY")
        << QStringLiteral("offscreen") << QString()
        << QStringList{QStringLiteral("-platform"), QStringLiteral("xcb")};
    // Announced, but nobody listens there: Qt's own failure is turned into the same line.
    QTest::newRow("DISPLAY of no X server")
        << QStringLiteral("xcb") << QStringLiteral(":873") << QStringList();
  }

  void refusedInOneLine() {
    QFETCH(QString, platform);
    QFETCH(QString, display);
    QFETCH(QStringList, args);
    // The inherited display variables are removed first so the host's own session cannot let a
    // window open; only the row's values are put back.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
      env.remove(QString::fromLatin1(name));
    if (!platform.isEmpty()) env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    if (!display.isEmpty()) env.insert(QStringLiteral("DISPLAY"), display);
    QProcess vornax;
    vornax.setProcessEnvironment(env);
    vornax.start(QStringLiteral(VORNAX_EXE), args);
    QVERIFY(vornax.waitForFinished(30000));
    // Standard error and output are joined because the one line may go to either; counting
    // newlines over both proves nothing else was printed.
    const QString out = QString::fromUtf8(vornax.readAllStandardError()) +
                        QString::fromUtf8(vornax.readAllStandardOutput());
    // NormalExit with code 1 tells an orderly refusal apart from a crash or an abort signal.
    QCOMPARE(vornax.exitStatus(), QProcess::NormalExit);
    QCOMPARE(vornax.exitCode(), 1);
    QCOMPARE(out.count(QLatin1Char('\n')), 1);
    QVERIFY2(out.contains(QStringLiteral("нужен графический сеанс")), qPrintable(out));
  }

  void offscreenStillStarts() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("VORNAX_TRACE"), QStringLiteral("1"));
    QProcess vornax;
    vornax.setProcessEnvironment(env);
    vornax.start(QStringLiteral(VORNAX_EXE));
    QByteArray err;
    QTRY_VERIFY_WITH_TIMEOUT((err += vornax.readAllStandardError()).contains("shown F_zast") ||
                                 vornax.state() == QProcess::NotRunning,
                             30000);
    // The wait above also stops when the process ends; this check fails that case, so only a
    // traced splash passes.
    QCOMPARE(vornax.state(), QProcess::Running);
    vornax.kill();
    vornax.waitForFinished();
  }
};

}  // namespace

// The test process itself needs no windows; every window belongs to the child program.
QTEST_GUILESS_MAIN(NoDisplay)
#include "no_display_test.moc"
