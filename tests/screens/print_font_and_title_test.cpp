// The print window's font dialog starts on the font really in use, and a printed protocol
// carries its header line as the job's name and the PDF's title.
#include <QApplication>
#include <QFontDialog>
#include <QFontInfo>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "screen_util.h"
#include "screens/russian.h"
#include "screens/s5_print.h"
#include "workbench/print_layout.h"

using namespace vornax;
using namespace vornax::test;

namespace {

// The "Title:" line of pdfinfo.
QString PdfTitle(const QString& pdf) {
  // PdfTitle runs pdfinfo with UTF-8 output so that Cyrillic titles compare as text. A timeout of
  // 30 s or a nonzero exit returns a marker that no header line equals, so the title check fails.
  // If no Title line is found, the result is empty.
  QProcess p;
  p.start(QStringLiteral("pdfinfo"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf});
  if (!p.waitForFinished(30000) || p.exitCode() != 0) return QStringLiteral("<pdfinfo failed>");
  // mid(6) drops the six characters of "Title:", and trimmed() removes the padding that pdfinfo
  // puts before the value.
  for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split('\n'))
    if (line.startsWith(QLatin1String("Title:"))) return line.mid(6).trimmed();
  return {};
}

// Answer picks what the font-dialog handler does: accept it unchanged, reject it, change only the
// size to 14, or switch to Liberation Serif 10.
enum class Answer { KeepAndConfirm, Cancel, OtherSize, OtherFamily };

}  // namespace

class PrintFontAndTitleTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs once before the other slots. Test mode keeps QStandardPaths out of the user's own
  // folders, and the Qt translation check expects an empty result.
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    // As the program does at start: Qt's Russian texts rename the font styles the dialog matches.
    QVERIFY(InstallQtTranslation().isEmpty());
    // arialFamily_ keeps the family that Arial resolves to here; later checks compare the font
    // dialog's starting font against it.
    arialFamily_ = SubstituteArial();
    // A missing pdfinfo fails the whole run instead of skipping it.
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
      QFAIL("pdfinfo (poppler-utils) is not installed");
  }

  void arialIsTheMetricCompatibleFont() {
    // fonts-liberation2 comes with the program; a system with a real Arial keeps it.
    QVERIFY2(arialFamily_ == "Liberation Sans" || arialFamily_ == "Arial",
             qPrintable(arialFamily_));
    // QFontInfo reports the family actually matched for a request of "Arial" at 10 pt, so this
    // ties the stored family to the font system's own choice.
    QCOMPARE(QFontInfo(QFont(QStringLiteral("Arial"), 10)).family(), arialFamily_);
  }

  void fontDialogStartsOnTheFontInUse_data() {
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("points");
    // Each row holds the dialog answer, the label text expected afterwards, and PrintFont's
    // expected family and size. The cancel row expects the same values as an untouched OK.
    QTest::newRow("OK untouched") << Answer::KeepAndConfirm << "Arial, 10"
                                  << "Arial" << 10;
    QTest::newRow("cancel") << Answer::Cancel << "Arial, 10"
                            << "Arial" << 10;
    QTest::newRow("only the size") << Answer::OtherSize << "Arial, 14"
                                   << "Arial" << 14;
    QTest::newRow("another family") << Answer::OtherFamily << "Liberation Serif, 10"
                                    << "Liberation Serif" << 10;
  }

  void fontDialogStartsOnTheFontInUse() {
    QFETCH(Answer, answer);
    QFETCH(QString, line);
    QFETCH(QString, family);
    QFETCH(int, points);
    TF_podg_pech window;
    window.Open();
    auto* label = window.findChild<QLabel*>(QStringLiteral("L_shrift"));
    QVERIFY(label);
    QCOMPARE(label->text(), QStringLiteral("Arial, 10, кириллица"));
    QFont start;
    // The handler runs when Button1 opens a modal. It records the dialog's current font before
    // changing anything, so the later checks see the font the dialog opened on, not the answer
    // given.
    WhenModal<QWidget>([&start, answer](QWidget* modal) {
      auto* dialog = qobject_cast<QFontDialog*>(modal);
      // Modals other than the font dialog are left alone.
      if (!dialog) return;
      start = dialog->currentFont();
      if (answer == Answer::OtherSize) {
        QFont f = dialog->currentFont();
        f.setPointSize(14);
        dialog->setCurrentFont(f);
      } else if (answer == Answer::OtherFamily) {
        QFont f(QStringLiteral("Liberation Serif"), 10);
        f.setStyleName(QStringLiteral("Regular"));  // the style kept when a family is clicked
        dialog->setCurrentFont(f);
      }
      answer == Answer::Cancel ? dialog->reject() : dialog->accept();
    });
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);
    // The dialog must start on the resolved family, regular, at 10 pt, while the label afterwards
    // shows "Arial" without the ", кириллица" suffix.
    QCOMPARE(start.family(), arialFamily_);
    QCOMPARE(start.pointSize(), 10);
    QVERIFY(!start.bold() && !start.italic());
    QCOMPARE(label->text(), line);
    // In the first three rows PrintFont keeps the requested name "Arial", not the substituted
    // family the dialog showed.
    QCOMPARE(window.PrintFont().family(), family);
    QCOMPARE(window.PrintFont().pointSize(), points);
    QVERIFY(!window.PrintFont().bold() && !window.PrintFont().italic());
  }

  void jobIsNamedByItsHeaderLine_data() {
    QTest::addColumn<ProtocolKind>("kind");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    // For both rows the expected name is the protocol's header line.
    QTest::newRow("testing") << ProtocolKind::Testing << "12104"
                             << "Протокол тестирования ящика № 12104";
    QTest::newRow("checking") << ProtocolKind::Checking << "31101"
                              << "Протокол проверки гипотезы о ящике № 31101";
  }

  void jobIsNamedByItsHeaderLine() {
    QFETCH(ProtocolKind, kind);
    QFETCH(QString, code);
    QFETCH(QString, name);
    QVERIFY(dir_.isValid());
    const QString pdf = dir_.filePath(code + ".pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    // The first two digits of the code choose the table. For example, "12104" gives Layout(1, 2)
    // and "31101" gives Layout(3, 1).
    const ProtocolTable table =
        ProtocolTable::Layout(code.at(0).digitValue(), code.at(1).digitValue());
    const PrintOutcome outcome =
        PrintJob(printer, PrintLines(kind, code.toStdString(), table), QFont("Arial", 10));
    QVERIFY2(outcome.ok(), qPrintable(outcome.error));
    // Both the printer's document name and the Title stored in the PDF must equal that header
    // line.
    QCOMPARE(printer.docName(), name);
    QCOMPARE(PdfTitle(pdf), name);
  }

  void printingIntoAMissingFolderSaysWhyInRussian() {
    QVERIFY(dir_.isValid());
    // The subfolder is never created, so the PDF file cannot be opened.
    const QString pdf = dir_.filePath(QStringLiteral("no-such-folder/p.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    const PrintOutcome outcome =
        PrintJob(printer, PrintLines(ProtocolKind::Testing, "11101", ProtocolTable::Layout(1, 1)),
                 QFont("Arial", 10));
    QVERIFY(!outcome.ok());
    // The error must name the full path and give the reason in Russian.
    QVERIFY2(outcome.error.contains(pdf), qPrintable(outcome.error));
    QVERIFY2(outcome.error.contains(QStringLiteral("нет такой папки")), qPrintable(outcome.error));
  }

 private:
  QString arialFamily_;
  // All slots share this temporary directory, which QTemporaryDir removes when the test object is
  // destroyed.
  QTemporaryDir dir_;
};

// QTEST_MAIN creates the QApplication the widgets need and runs each private slot in order of
// declaration.
QTEST_MAIN(PrintFontAndTitleTest)
#include "print_font_and_title_test.moc"
