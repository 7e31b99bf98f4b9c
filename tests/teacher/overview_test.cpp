// The class at a glance on a generated class (30 students, 3 boxes, sessions written by the
// workbench's own protocol writer), drawn offscreen from the module the teacher's window loads:
// the charts' data against `vornax-box report --by box`, the pictures saved as PNG and PDF and
// opened again, the numbers as a screen reader finds them, the keyboard, a missing module, and
// the tab in the teacher's window.
#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QApplication>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QGraphicsTextItem>
#include <QHorizontalStackedBarSeries>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScatterSeries>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "classroom/class_progress.h"
#include "generated_class.h"
#include "teacher/overview_host.h"
#include "teacher/overview_port.h"
#include "teacher/teacher_window.h"

namespace vornax::test {
namespace {

struct BoxRow {
  QString code;
  int students = 0, solved = 0, attempts = 0;
};

template <class T>
T* Series(QChartView* view, const QString& name) {
  for (QAbstractSeries* s : view->chart()->series())
    if (s->name() == name)
      if (auto* t = qobject_cast<T*>(s)) return t;
  return nullptr;
}

QBarSet* Set(QAbstractBarSeries* series, const QString& label) {
  for (QBarSet* set : series->barSets())
    if (set->label() == label) return set;
  return nullptr;
}

double Sum(const QBarSet* set) {
  double sum = 0;
  for (int i = 0; i < set->count(); ++i) sum += set->at(i);
  return sum;
}

// What a screen reader reads in a table's cell.
QString ReadCell(QTableView* table, int row, int column) {
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(table);
  QAccessibleInterface* cell =
      a && a->tableInterface() ? a->tableInterface()->cellAt(row, column) : nullptr;
  return cell ? cell->text(QAccessible::Name) : QString();
}

}  // namespace

class OverviewTest : public QObject {
  Q_OBJECT

 public:
  static void initMain() { QStandardPaths::setTestModeEnabled(true); }

 private slots:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    const std::vector<std::string> codes = {"11101", "11102", "11103"};
    QCOMPARE(
        QString::fromStdString(WriteGeneratedClass(dir_.path().toStdString(), "7А", 30, codes)),
        QString());
    progress_ = classroom::ProgressOf(classroom::ScanClass({dir_.path().toStdString()}));
    QProcess report;
    report.start(QStringLiteral(VORNAX_BOX_EXE),
                 {QStringLiteral("report"), QStringLiteral("--by"), QStringLiteral("box"),
                  QStringLiteral("--format"), QStringLiteral("json"), dir_.path()});
    QVERIFY(report.waitForFinished(60000));
    const QJsonArray boxes =
        QJsonDocument::fromJson(report.readAllStandardOutput()).object()["boxes"].toArray();
    for (const QJsonValue& b : boxes)
      rows_.push_back(
          {b["box"].toString(), b["students"].toInt(), b["solved"].toInt(), b["attempts"].toInt()});
    QCOMPARE(rows_.size(), 3u);
  }

  // Every box's strips and attempts, and all boxes together, show the report's figures.
  // (A fresh overview for each view: the cells a screen reader reads are kept by the view's
  // accessible table and renewed by events that only a running accessibility bridge receives.)
  void chartsAgreeWithTheReport() {
    for (const BoxRow& row : rows_) {
      const QString at = row.code;
      const std::unique_ptr<OverviewHost> host = Open();
      QVERIFY(host);
      QWidget* overview = host->Port()->Widget();
      auto* which = overview->findChild<QComboBox*>(QStringLiteral("CB_kto"));
      QCOMPARE(which->itemText(0), QStringLiteral("все ящики"));
      which->setCurrentIndex(which->findData(row.code));
      auto* strips = overview->findChild<QChartView*>(QStringLiteral("CV_otvety"));
      auto* bars = overview->findChild<QChartView*>(QStringLiteral("CV_popytki"));
      QVERIFY2(strips && bars, qPrintable(at));
      // One mark of "решено" per student who solved the box, on a right answer of their strip.
      QScatterSeries* solved = Series<QScatterSeries>(strips, QStringLiteral("«решено»"));
      QScatterSeries* right = Series<QScatterSeries>(strips, QStringLiteral("верно"));
      QVERIFY2(solved && right, qPrintable(at));
      QCOMPARE(solved->count(), row.solved);
      const QList<QPointF> rights = right->points();
      for (const QPointF& p : solved->points()) QVERIFY2(rights.contains(p), qPrintable(at));
      // A bar per student, its length the attempts, green when solved.
      auto* series = qobject_cast<QHorizontalStackedBarSeries*>(bars->chart()->series().value(0));
      QVERIFY2(series, qPrintable(at));
      QBarSet* done = Set(series, QStringLiteral("решено"));
      QBarSet* notYet = Set(series, QStringLiteral("ещё не решено"));
      QVERIFY(done && notYet);
      QCOMPARE(done->count(), row.students);
      QCOMPARE(Sum(done) + Sum(notYet), double(row.attempts));
      int green = 0;
      for (int i = 0; i < done->count(); ++i) green += done->at(i) > 0 ? 1 : 0;
      QCOMPARE(green, row.solved);
      // The text alternative says the share.
      const QString share = QStringLiteral("решили %1 из %2").arg(row.solved).arg(row.students);
      QVERIFY2(strips->accessibleDescription().contains(share),
               qPrintable(strips->accessibleDescription()));
      QVERIFY(!strips->accessibleName().isEmpty() && !bars->accessibleName().isEmpty());

      // The same numbers as a table: a row per student.
      auto* table = overview->findChild<QTableView*>(QStringLiteral("TV_chisla"));
      QCOMPARE(table->model()->rowCount(), row.students);
      int attempts = 0, yes = 0;
      for (int r = 0; r < row.students; ++r) {
        attempts += ReadCell(table, r, 3).toInt();
        yes += ReadCell(table, r, 4) == QStringLiteral("да") ? 1 : 0;
      }
      QCOMPARE(attempts, row.attempts);
      QCOMPARE(yes, row.solved);
    }

    std::unique_ptr<OverviewHost> host = Open();  // all boxes, as it opens
    QVERIFY(host);
    QWidget* overview = host->Port()->Widget();
    auto* which = overview->findChild<QComboBox*>(QStringLiteral("CB_kto"));
    QCOMPARE(which->currentIndex(), 0);
    auto* shares = overview->findChild<QChartView*>(QStringLiteral("CV_doli"));
    auto* dots = overview->findChild<QChartView*>(QStringLiteral("CV_tochki"));
    QVERIFY(shares && dots);
    auto* bars = qobject_cast<QBarSeries*>(shares->chart()->series().value(0));
    QVERIFY(bars && bars->barSets().size() == 1);
    QCOMPARE(bars->barSets()[0]->count(), 3);
    int students = 0, solvedDots = 0;
    for (int i = 0; i < 3; ++i) {
      QCOMPARE(bars->barSets()[0]->at(i), 100.0 * rows_[i].solved / rows_[i].students);
      students += rows_[i].students;
      solvedDots += rows_[i].solved;
    }
    QScatterSeries* doneDots = Series<QScatterSeries>(dots, QStringLiteral("решено"));
    QScatterSeries* notYetDots = Series<QScatterSeries>(dots, QStringLiteral("ещё не решено"));
    QVERIFY(doneDots && notYetDots);
    QCOMPARE(doneDots->count(), solvedDots);
    QCOMPARE(doneDots->count() + notYetDots->count(), students);
    auto* table = overview->findChild<QTableView*>(QStringLiteral("TV_chisla"));
    for (int i = 0; i < 3; ++i) {
      QCOMPARE(ReadCell(table, i, 0), rows_[i].code);
      QCOMPARE(ReadCell(table, i, 1).toInt(), rows_[i].students);
      QCOMPARE(ReadCell(table, i, 2).toInt(), rows_[i].solved);
      QCOMPARE(ReadCell(table, i, 4).toInt(), rows_[i].attempts);
    }

    // A student's boxes side by side: one row of strips and one bar per box.
    host = Open();
    QVERIFY(host);
    overview = host->Port()->Widget();
    which = overview->findChild<QComboBox*>(QStringLiteral("CB_kto"));
    table = overview->findChild<QTableView*>(QStringLiteral("TV_chisla"));
    overview->findChild<QComboBox*>(QStringLiteral("CB_vid"))->setCurrentIndex(1);
    QCOMPARE(which->count(), 30);
    const QString student = which->itemData(0).toString();
    const classroom::StudentProgress own = progress_.Student("7А", student.toStdString());
    auto* studentBars = overview->findChild<QChartView*>(QStringLiteral("CV_popytki"));
    auto* series = qobject_cast<QHorizontalStackedBarSeries*>(studentBars->chart()->series()[0]);
    QCOMPARE(Set(series, QStringLiteral("решено"))->count(), int(own.ways.size()));
    QCOMPARE(Sum(Set(series, QStringLiteral("решено"))) +
                 Sum(Set(series, QStringLiteral("ещё не решено"))),
             double(own.attempts));
    QCOMPARE(table->model()->rowCount(), int(own.ways.size()));
    QCOMPARE(ReadCell(table, 0, 0), QString::fromStdString(own.ways[0].code));
    QCOMPARE(ReadCell(table, 0, 3).toInt(), own.ways[0].attempts);
  }

  // "Сохранить картинку": a PNG of the pictures' size and a PDF of A4 pages that open.
  void savedPicturesOpen() {
    OverviewHost host;
    host.SetProgress(progress_);
    host.resize(1000, 800);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    QVERIFY(host.Port());
    QWidget* pictures = host.findChild<QWidget*>(QStringLiteral("W_kartinki"));
    QVERIFY(pictures);
    QTemporaryDir out;
    for (const QString& name : {QStringLiteral("обзор.png"), QStringLiteral("обзор.pdf")}) {
      const QString path = out.filePath(name);
      bool saved = false;
      QString error = QStringLiteral("not yet");
      host.Port()->Save(path, [&](const QString& e) {
        saved = true;
        error = e;
      });
      QTRY_VERIFY_WITH_TIMEOUT(saved, 30000);
      QCOMPARE(error, QString());
      if (name.endsWith(QStringLiteral(".png"))) {
        const QImage image(path);
        QVERIFY(!image.isNull());
        QCOMPARE(image.size(), pictures->size());
        // Something was drawn: not a white page.
        int colored = 0;
        for (int y = 0; y < image.height(); y += 4)
          for (int x = 0; x < image.width(); x += 4)
            colored += qGreen(image.pixel(x, y)) > qRed(image.pixel(x, y)) + 40 ? 1 : 0;
        QVERIFY(colored > 20);
        continue;
      }
      QFile file(path);
      QVERIFY(file.open(QIODevice::ReadOnly));
      QVERIFY(file.read(5) == "%PDF-");
      if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty()) continue;
      QProcess info;
      info.start(QStringLiteral("pdfinfo"), {path});
      QVERIFY(info.waitForFinished(30000));
      QCOMPARE(info.exitCode(), 0);
      const QString text = QString::fromUtf8(info.readAllStandardOutput());
      QVERIFY2(text.contains(QRegularExpression(QStringLiteral("Pages:\\s+[1-9]"))),
               qPrintable(text));
      QVERIFY2(text.contains(QRegularExpression(
                   QStringLiteral("Page size:\\s+595(\\.\\d+)? x 84[12](\\.\\d+)? pts"))),
               qPrintable(text));
    }
    // A place that cannot be written says why, in Russian.
    bool saved = false;
    QString error;
    host.Port()->Save(QStringLiteral("/proc/нет/обзор.png"), [&](const QString& e) {
      saved = true;
      error = e;
    });
    QTRY_VERIFY_WITH_TIMEOUT(saved, 30000);
    QVERIFY2(error.contains(QStringLiteral("файл")), qPrintable(error));
  }

  // A folder's name is a student's name, never markup: the charts draw it as it is written.
  void aNameIsTextNotMarkup() {
    QTemporaryDir dir;
    const std::string name = "<img src=x><b>Петя & Ко";  // no "/": a folder's name
    QCOMPARE(QString::fromStdString(
                 WriteSession(dir.filePath(QStringLiteral("7А")).toStdString() + "/" + name,
                              "11101", 0, "-+++++", "11101", 4)),
             QString());
    OverviewHost host;
    host.SetProgress(classroom::ProgressOf(classroom::ScanClass({dir.path().toStdString()})));
    host.resize(1000, 600);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    QVERIFY(host.Port());
    auto* which = host.findChild<QComboBox*>(QStringLiteral("CB_kto"));
    which->setCurrentIndex(which->findData(QStringLiteral("11101")));
    for (const char* chart : {"CV_otvety", "CV_popytki"}) {
      auto* view = host.findChild<QChartView*>(QString::fromLatin1(chart));
      QVERIFY(view);
      // The axes' texts are laid out with the chart, after the next events.
      const auto drawn = [view] {
        QStringList texts;
        for (QGraphicsItem* item : view->scene()->items())
          if (auto* text = dynamic_cast<QGraphicsTextItem*>(item))
            if (text->toPlainText().contains(QStringLiteral("Петя"))) texts << text->toPlainText();
        return texts;
      };
      QTRY_VERIFY(!drawn().isEmpty());
      QCOMPARE(drawn(), QStringList{QString::fromStdString(name)});
    }
  }

  // Tab in reading order, every label with its control.
  void keyboardInReadingOrder() {
    OverviewHost host;
    host.SetProgress(progress_);
    host.resize(1000, 800);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    QVERIFY(host.Port());
    QWidget* overview = host.Port()->Widget();
    overview->findChild<QComboBox*>(QStringLiteral("CB_kto"))->setCurrentIndex(1);
    host.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&host));
    QWidget* w = overview->findChild<QComboBox*>(QStringLiteral("CB_klass"));
    w->setFocus(Qt::TabFocusReason);
    QStringList order{w->objectName()};
    for (int n = 0; n < 6; ++n) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      order << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : "");
    }
    QCOMPARE(order.mid(0, 7), (QStringList{"CB_klass", "CB_vid", "CB_kto", "B_kartinka",
                                           "CV_otvety", "CV_popytki", "TV_chisla"}));
    for (QLabel* label : overview->findChildren<QLabel*>())
      if (label->text().contains('&')) QVERIFY2(label->buddy(), qPrintable(label->text()));
  }

  // Without its module the tab says so in Russian; the rest of the window is untouched.
  void withoutTheModule_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("missing") << QByteArray();
    QTest::newRow("not a library") << QByteArray(
        "\x7f"
        "ELF but no more");
  }
  void withoutTheModule() {
    QFETCH(QByteArray, bytes);
    QTemporaryDir place;
    const QString path = place.filePath(kOverviewModule);
    if (!bytes.isEmpty()) {
      QFile f(path);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(bytes);
    }
    OverviewHost host;
    host.SetModulePlaces({path});
    host.SetProgress(progress_);
    host.show();
    QVERIFY(!host.Port());
    auto* why = host.findChild<QLabel*>(QStringLiteral("L_net_obzora"));
    QVERIFY(why);
    QVERIFY2(why->text().startsWith(QStringLiteral("Обзор класса недоступен: модуль обзора")),
             qPrintable(why->text()));
  }

  // In the teacher's window: loaded only when the tab is opened, refreshed with the table.
  void inTheTeachersWindow() {
    TF_uchitel w(dir_.path());
    w.show();
    QTRY_VERIFY_WITH_TIMEOUT(!w.Table().sheets.empty(), 30000);
    QVERIFY(w.Overview());
    QVERIFY(!w.Overview()->Port());  // not opened yet
    auto* tabs = w.findChild<QTabWidget*>(QStringLiteral("TC_uchitel"));
    const int tab = tabs->indexOf(w.Overview());
    QVERIFY(tab >= 0);
    QCOMPARE(tabs->tabText(tab), QStringLiteral("О&бзор"));
    tabs->setCurrentIndex(tab);
    QVERIFY(w.Overview()->Port());
    auto* shares = w.findChild<QChartView*>(QStringLiteral("CV_doli"));
    QVERIFY(shares);
    auto* bars = qobject_cast<QBarSeries*>(shares->chart()->series().value(0));
    QCOMPARE(bars->barSets()[0]->count(), 3);
    for (int i = 0; i < 3; ++i)
      QCOMPARE(bars->barSets()[0]->at(i), 100.0 * rows_[i].solved / rows_[i].students);

    // A new student's session on box 11101 arrives while box 11102 is shown: its charts stay
    // as they are (the teacher's place on them too); all boxes then show the new share.
    QWidget* overview = w.Overview()->Port()->Widget();
    auto* which = overview->findChild<QComboBox*>(QStringLiteral("CB_kto"));
    which->setCurrentIndex(which->findData(QStringLiteral("11102")));
    const QPointer<QChartView> strips = w.findChild<QChartView*>(QStringLiteral("CV_otvety"));
    QVERIFY(strips);
    QCOMPARE(QString::fromStdString(
                 WriteSession(dir_.filePath(QStringLiteral("7А/Ученик 99")).toStdString(), "11101",
                              0, "+++++", "11101", 3)),
             QString());
    const auto hasNewStudent = [&w] {
      for (const classroom::StudentRow& r : w.Table().sheets.at(0).rows)
        if (r.student == "Ученик 99") return true;
      return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(hasNewStudent(), 30000);
    QVERIFY(strips);  // not drawn again
    which->setCurrentIndex(0);
    shares = w.findChild<QChartView*>(QStringLiteral("CV_doli"));
    QVERIFY(shares);
    bars = qobject_cast<QBarSeries*>(shares->chart()->series().value(0));
    QCOMPARE(bars->barSets()[0]->at(0), 100.0 * (rows_[0].solved + 1) / (rows_[0].students + 1));
    QCOMPARE(bars->barSets()[0]->at(1), 100.0 * rows_[1].solved / rows_[1].students);
    QDir(dir_.filePath(QStringLiteral("7А/Ученик 99"))).removeRecursively();
  }

  // The student's program is the same `vornax`: it does not link Qt Charts.
  void theProgramDoesNotLinkCharts() {
    if (QStandardPaths::findExecutable(QStringLiteral("ldd")).isEmpty()) QSKIP("no ldd here");
    QProcess ldd;
    ldd.start(QStringLiteral("ldd"), {QStringLiteral(VORNAX_EXE)});
    QVERIFY(ldd.waitForFinished(30000));
    const QString libs = QString::fromUtf8(ldd.readAllStandardOutput());
    QVERIFY(libs.contains(QStringLiteral("libQt6Widgets")));
    QVERIFY2(!libs.contains(QStringLiteral("Charts")), qPrintable(libs));
  }

 private:
  // An overview of the generated class, shown.
  std::unique_ptr<OverviewHost> Open() {
    auto host = std::make_unique<OverviewHost>();
    host->SetProgress(progress_);
    host->resize(1000, 800);
    host->show();
    if (!QTest::qWaitForWindowExposed(host.get()) || !host->Port()) return nullptr;
    return host;
  }

  QTemporaryDir dir_;
  classroom::ClassProgress progress_;
  std::vector<BoxRow> rows_;
};

}  // namespace vornax::test

QTEST_MAIN(vornax::test::OverviewTest)
#include "overview_test.moc"
