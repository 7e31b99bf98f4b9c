// Printing: jobs on a PDF printer read back with pdftotext, and the print preparation window.
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "boxes/text1251.h"
#include "screen_util.h"
#include "screens/s5_print.h"
#include "workbench/workbench_state.h"

using namespace vornax;
using namespace vornax::test;

namespace {

std::string W(const QString& text) {
  return *Utf8ToCp1251(text.toStdString());
}
QString U(const std::string& bytes) {
  return QString::fromStdString(Cp1251ToUtf8(bytes));
}

// A bench with box 11101 (first character) and the given testing inputs, each one attempt.
void Attempt(WorkbenchState& bench, Edit field, const QString& text) {
  bench.SetText(field, W(text));
  bench.StartProcessing();
  bench.FinishProcessing();
  bench.StartClearing();
  bench.FinishClearing();
}

// The text pdftotext reads from `pdf`, one list of non-empty lines per page.
QList<QStringList> PdfPages(const QString& pdf) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"),
          {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
  if (!p.waitForFinished(30000) || p.exitCode() != 0) return {};
  QString text = QString::fromUtf8(p.readAllStandardOutput());
  QStringList pages = text.split(QLatin1Char('\f'));
  if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
  QList<QStringList> result;
  for (const QString& page : pages) {
    QStringList lines;
    for (const QString& line : page.split(QLatin1Char('\n')))
      if (!line.trimmed().isEmpty()) lines << line.simplified();
    result << lines;
  }
  return result;
}

// What each page must show: the layout's non-empty texts, page by page (pdftotext reads a run
// of blanks as one).
QList<QStringList> ExpectedPages(const PrintLayout& layout) {
  QList<QStringList> pages(layout.pages);
  for (const PrintItem& item : layout.items)
    if (!item.text.empty()) pages[item.page - 1] << U(item.text).simplified();
  return pages;
}

void PdfPrinter(QPrinter& printer, const QString& file) {
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(file);
  printer.setPageSize(QPageSize(QPageSize::A4));
}

// Chooses the print dialog's "print to a PDF file" (the last entry of its printer list) and
// `file`: the dialog opens on the system's default printer when there is one, and a test must
// never reach a real queue.
void PrintToFile(QWidget* dialog, const QString& file) {
  auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
  auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
  QVERIFY(printers && name);
  printers->setCurrentIndex(printers->count() - 1);
  name->setText(file);
}

}  // namespace

class PrintTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(dir_.isValid());
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
      QSKIP("pdftotext (poppler-utils) is not installed");
  }

  // Sixty attempts of a 1×1 box: several pages, every line and page header read back, in
  // order and on the page the layout gave it, Cyrillic intact.
  void jobReadsBackPageByPage() {
    WorkbenchState bench;
    QVERIFY(bench.EnterBox("11101", "yes"));
    for (int i = 1; i <= 60; ++i)
      Attempt(bench, Edit::E_int1, i % 3 ? QStringLiteral("ёжик%1").arg(i) : QString());
    const auto lines = PrintLines(ProtocolKind::Testing, "11101", bench.TestProtocol());
    QCOMPARE(int(lines.size()), 1 + 60 * 4);

    QPrinter printer(QPrinter::HighResolution);
    const QString pdf = dir_.filePath(QStringLiteral("testing.pdf"));
    PdfPrinter(printer, pdf);
    const QFont font(QStringLiteral("Arial"), 10);
    const PrintOutcome outcome = PrintJob(printer, lines, font);
    QVERIFY2(outcome.ok(), qPrintable(outcome.error));

    // A4 at 1200 dpi inside the default margins: 13699 dots. A 10 pt line takes 167 + 10 dots,
    // so 77 fit and 73 are counted on a page: after the protocol header the first page holds
    // the lines up to attempt 19's blank one, each next page its page header and 73 lines.
    QCOMPARE(printer.height(), 13699);
    QCOMPARE(outcome.pages, 4);
    const auto pages = PdfPages(pdf);
    QCOMPARE(pages.size(), 4);
    QCOMPARE(pages[0].mid(0, 4), (QStringList{"Протокол тестирования ящика № 11101", "Попытка: 1",
                                              "Вход 1: ёжик1", "Выход 1: ё"}));
    QCOMPARE(pages[0].mid(pages[0].size() - 3),
             (QStringList{"Попытка: 18", "Вход 1: - не понимаю", "Выход 1:"}));  // empty
    QCOMPARE(pages[1].mid(0, 4),
             (QStringList{"Страница 2", "Попытка: 19", "Вход 1: ёжик19", "Выход 1: ё"}));
    QCOMPARE(pages[1].last(), QStringLiteral("Попытка: 37"));
    QCOMPARE(pages[2].mid(0, 3), (QStringList{"Страница 3", "Вход 1: ёжик37", "Выход 1: ё"}));
    QCOMPARE(pages[3].mid(0, 3), (QStringList{"Страница 4", "Выход 1: ё", "Попытка: 56"}));
    QCOMPARE(pages[3].last(), QStringLiteral("Выход 1:"));  // attempt 60, empty
    // Every line where the layout put it.
    QCOMPARE(pages, ExpectedPages(LayOutPrint(lines, 10, 1200, 13699)));
  }

  // A refused input and a wrong hypothesis answer keep their suffixes on paper.
  void suffixesArePrinted() {
    WorkbenchState bench;
    QVERIFY(bench.EnterBox("11101", "yes"));
    Attempt(bench, Edit::E_int1, QString());  // an empty input is refused
    bench.SwitchToChecking();
    Attempt(bench, Edit::E_out1, QStringLiteral("щ"));  // «щ» is no first character of a task

    QPrinter printer(QPrinter::HighResolution);
    const QString pdf = dir_.filePath(QStringLiteral("suffixes.pdf"));
    PdfPrinter(printer, pdf);
    const auto testing = PrintLines(ProtocolKind::Testing, "11101", bench.TestProtocol());
    QVERIFY(PrintJob(printer, testing, QFont(QStringLiteral("Arial"), 10)).ok());
    QVERIFY(PdfPages(pdf).value(0).contains(QStringLiteral("Вход 1: - не понимаю")));

    const auto checking = PrintLines(ProtocolKind::Checking, "11101", bench.CheckProtocol());
    QVERIFY(PrintJob(printer, checking, QFont(QStringLiteral("Arial"), 10)).ok());
    const QStringList page = PdfPages(pdf).value(0);
    QCOMPARE(page.value(0), QStringLiteral("Протокол проверки гипотезы о ящике № 11101"));
    QVERIFY2(page.contains(QStringLiteral("Выход 1: щ - неверно")), qPrintable(page.join('|')));
  }

  void copiesAreSeparateIdenticalJobs() {
    WorkbenchState bench;
    QVERIFY(bench.EnterBox("11101", "yes"));
    Attempt(bench, Edit::E_int1, QStringLiteral("кот"));
    const auto lines = PrintLines(ProtocolKind::Testing, "11101", bench.TestProtocol());
    QPrinter printer(QPrinter::HighResolution);
    const QString pdf = dir_.filePath(QStringLiteral("copy.pdf"));
    PdfPrinter(printer, pdf);
    QStringList jobs;
    const PrintOutcome outcome = PrintCopies(
        printer, lines, QFont(QStringLiteral("Arial"), 12), 2, [&](int copy, const PrintOutcome&) {
          const QString kept = dir_.filePath(QStringLiteral("job%1.pdf").arg(copy));
          QFile::remove(kept);
          QFile::rename(pdf, kept);
          jobs << kept;
        });
    QVERIFY(outcome.ok());
    QCOMPARE(jobs.size(), 2);
    const auto first = PdfPages(jobs[0]);
    QCOMPARE(first, (QList<QStringList>{{"Протокол тестирования ящика № 11101", "Попытка: 1",
                                         "Вход 1: кот", "Выход 1: к"}}));
    QCOMPARE(PdfPages(jobs[1]), first);
  }

  // The chosen font prints every line, page headers included; colour and size only as asked.
  void printsInTheChosenFont() {
    WorkbenchState bench;
    QVERIFY(bench.EnterBox("11101", "yes"));
    for (int i = 0; i < 30; ++i) Attempt(bench, Edit::E_int1, QStringLiteral("кот"));
    QFont chosen(QStringLiteral("Liberation Serif"), 14);
    chosen.setBold(true);
    chosen.setItalic(true);
    const QFont print = PrintFontOf(chosen);
    QCOMPARE(print.family(), QStringLiteral("Liberation Serif"));
    QCOMPARE(print.pointSize(), 14);
    QVERIFY(print.bold() && print.italic() && !print.underline() && !print.strikeOut());

    QPrinter printer(QPrinter::HighResolution);
    const QString pdf = dir_.filePath(QStringLiteral("font.pdf"));
    PdfPrinter(printer, pdf);
    const auto outcome =
        PrintJob(printer, PrintLines(ProtocolKind::Testing, "11101", bench.TestProtocol()), chosen);
    QVERIFY(outcome.ok());
    QVERIFY(outcome.pages >= 2);
    QProcess fonts;
    fonts.start(QStringLiteral("pdffonts"), {pdf});
    QVERIFY(fonts.waitForFinished(30000));
    const QStringList rows = QString::fromUtf8(fonts.readAllStandardOutput())
                                 .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                                 .mid(2);  // after the two heading lines
    QCOMPARE(rows.size(), 1);
    QVERIFY2(rows[0].contains(QStringLiteral("LiberationSerif-BoldItalic")), qPrintable(rows[0]));
  }

  void fontTooLargeStartsNoJob() {
    const std::vector<std::string> lines = {W(QStringLiteral("Протокол")), "", "x"};
    QPrinter printer(QPrinter::HighResolution);
    const QString pdf = dir_.filePath(QStringLiteral("huge.pdf"));
    PdfPrinter(printer, pdf);
    // 800 pt at 1200 dpi: L0 = 13333, more than an A4 page of about 13700 pixels holds five of.
    const PrintOutcome outcome = PrintJob(printer, lines, QFont(QStringLiteral("Arial"), 800));
    QCOMPARE(outcome.status, PrintStatus::FontTooLarge);
    QCOMPARE(outcome.pages, 0);
    QVERIFY(!QFile::exists(pdf));
  }

  // The window: its controls, the opening reset, the font dialog (confirm and cancel).
  void windowOpensWithArial10AndTheTestingProtocol() {
    TF_podg_pech window;
    window.Open();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.windowTitle(), QStringLiteral("Подготовка печати"));
    QVERIFY(window.windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(!window.isModal());
    QCOMPARE(window.size(), QSize(480, 225));
    auto* font = window.findChild<QLabel*>(QStringLiteral("L_shrift"));
    auto* kind = window.findChild<QComboBox*>(QStringLiteral("CB_tip_prot"));
    QVERIFY(font && kind);
    QCOMPARE(font->text(), QStringLiteral("Arial, 10, кириллица"));
    QCOMPARE(kind->currentText(), QStringLiteral("протокол тестирования"));
    QCOMPARE(kind->count(), 2);
    QCOMPARE(kind->itemText(1), QStringLiteral("протокол проверки гипотезы"));
    QVERIFY(!kind->isEditable());
    const struct {
      const char* name;
      QString caption;
      QRect geometry;
    } buttons[] = {{"Button1", QStringLiteral("Выбор шрифта"), {328, 72, 137, 33}},
                   {"B_Pechat", QStringLiteral("Печать"), {384, 136, 75, 25}},
                   {"B_Otmena", QStringLiteral("Отмена"), {384, 184, 75, 25}}};
    for (const auto& b : buttons) {
      auto* button = window.findChild<QPushButton*>(b.name);
      QVERIFY2(button, b.name);
      QCOMPARE(button->text(), b.caption);
      QCOMPARE(button->geometry(), b.geometry);
    }

    // Confirm Liberation Serif 12, bold: the line shows name and size only.
    WhenModal<QWidget>([](QWidget* modal) {
      auto* dialog = qobject_cast<QFontDialog*>(modal);
      QVERIFY(dialog);
      QFont f(QStringLiteral("Liberation Serif"), 12);
      f.setBold(true);
      dialog->setCurrentFont(f);
      dialog->accept();
    });
    QTest::mouseClick(window.findChild<QPushButton*>("Button1"), Qt::LeftButton);
    QCOMPARE(font->text(), QStringLiteral("Liberation Serif, 12"));
    QCOMPARE(window.PrintFont().pointSize(), 12);
    QVERIFY(window.PrintFont().bold());

    // Cancel: the font stays, shown without the character set.
    WhenModal<QWidget>([](QWidget* modal) {
      auto* dialog = qobject_cast<QFontDialog*>(modal);
      QVERIFY(dialog);
      dialog->setCurrentFont(QFont(QStringLiteral("Liberation Mono"), 30));
      dialog->reject();
    });
    QTest::mouseClick(window.findChild<QPushButton*>("Button1"), Qt::LeftButton);
    QCOMPARE(font->text(), QStringLiteral("Liberation Serif, 12"));

    // Closing (Отмена) and opening again resets both choices.
    kind->setCurrentIndex(1);
    QSignalSpy closed(&window, &TF_podg_pech::closed);
    QTest::mouseClick(window.findChild<QPushButton*>("B_Otmena"), Qt::LeftButton);
    QVERIFY(!window.isVisible());
    QCOMPARE(closed.count(), 1);
    window.Open();
    QCOMPARE(font->text(), QStringLiteral("Arial, 10, кириллица"));
    QCOMPARE(window.PrintFont(), QFont(QStringLiteral("Arial"), 10));
    QCOMPARE(kind->currentIndex(), 0);
    // The close box too tells the workbench.
    window.close();
    QCOMPARE(closed.count(), 2);
  }

  // "Печать": the print dialog's copies become that many jobs of the selected protocol;
  // cancelling the dialog prints nothing.
  void printButtonPrintsTheChosenProtocolAsManyJobsAsCopies() {
    WorkbenchState bench;
    QVERIFY(bench.EnterBox("11101", "yes"));
    Attempt(bench, Edit::E_int1, QStringLiteral("кот"));
    bench.SwitchToChecking();
    Attempt(bench, Edit::E_out1, QStringLiteral("щ"));

    TF_podg_pech window;
    window.SetBench(&bench);
    window.Open();
    const QString pdf = dir_.filePath(QStringLiteral("window.pdf"));
    PdfPrinter(window.Printer(), pdf);
    QStringList jobs;
    connect(&window, &TF_podg_pech::jobPrinted, this, [&](int copy, int pages) {
      QCOMPARE(pages, 1);
      const QString kept = dir_.filePath(QStringLiteral("window%1.pdf").arg(copy));
      QFile::remove(kept);
      QVERIFY(QFile::rename(pdf, kept));
      jobs << kept;
    });

    WhenModal<QWidget>([](QWidget* modal) {
      QVERIFY(qobject_cast<QPrintDialog*>(modal));
      static_cast<QDialog*>(modal)->reject();
    });
    QTest::mouseClick(window.findChild<QPushButton*>("B_Pechat"), Qt::LeftButton);
    QVERIFY(jobs.isEmpty());
    QVERIFY(!QFile::exists(pdf));

    window.findChild<QComboBox*>("CB_tip_prot")->setCurrentIndex(1);
    WhenModal<QWidget>([&pdf](QWidget* modal) {
      PrintToFile(modal, pdf);  // first: choosing a printer resets the copies
      auto* copies = modal->findChild<QSpinBox*>(QStringLiteral("copies"));
      QVERIFY(copies);
      copies->setValue(2);
      static_cast<QDialog*>(modal)->accept();
    });
    QTest::mouseClick(window.findChild<QPushButton*>("B_Pechat"), Qt::LeftButton);
    QCOMPARE(jobs.size(), 2);
    const auto first = PdfPages(jobs[0]);
    QCOMPARE(first.value(0).value(0), QStringLiteral("Протокол проверки гипотезы о ящике № 11101"));
    QVERIFY(first.value(0).contains(QStringLiteral("Выход 1: щ - неверно")));
    QCOMPARE(PdfPages(jobs[1]), first);
    QVERIFY(window.isVisible());  // the window stays for another print
  }

  void printButtonWarnsWhenTheFontIsTooLarge() {
    WorkbenchState bench;
    QVERIFY(bench.EnterBox("11101", "yes"));
    TF_podg_pech window;
    window.SetBench(&bench);
    window.Open();
    const QString pdf = dir_.filePath(QStringLiteral("large.pdf"));
    PdfPrinter(window.Printer(), pdf);
    WhenModal<QWidget>([](QWidget* modal) {
      auto* dialog = qobject_cast<QFontDialog*>(modal);
      QVERIFY(dialog);
      dialog->setCurrentFont(QFont(QStringLiteral("Arial"), 900));
      dialog->accept();
    });
    QTest::mouseClick(window.findChild<QPushButton*>("Button1"), Qt::LeftButton);
    QCOMPARE(window.PrintFont().pointSize(), 900);

    QSignalSpy printed(&window, &TF_podg_pech::jobPrinted);
    QString warning;
    WhenModal<QWidget>([&warning, &pdf](QWidget* modal) {
      PrintToFile(modal, pdf);
      static_cast<QDialog*>(modal)->accept();  // the print dialog
      WhenModal<QWidget>([&warning](QWidget* box) {
        auto* message = qobject_cast<QMessageBox*>(box);
        QVERIFY(message);
        warning = message->text();
        message->accept();
      });
    });
    QTest::mouseClick(window.findChild<QPushButton*>("B_Pechat"), Qt::LeftButton);
    QCOMPARE(printed.count(), 0);
    QVERIFY(!QFile::exists(pdf));
    QVERIFY2(warning.startsWith(QStringLiteral("Шрифт слишком велик для страницы")),
             qPrintable(warning));
  }

 private:
  QTemporaryDir dir_;
};

QTEST_MAIN(PrintTest)
#include "print_test.moc"
