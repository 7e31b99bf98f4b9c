// Qt's own texts in Russian: the save dialog and the question before replacing a file, as the
// student meets them on the workbench; and the program going on in English, with one line on
// standard error, when the translation is missing.
#include <QAbstractProxyModel>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QFontDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <functional>

#include "screen_util.h"
#include "screens/russian.h"

using namespace vornax;
using namespace vornax::test;

namespace {

// The texts of a dialog's buttons, accelerator marks removed.
QStringList ButtonTexts(const QWidget* dialog) {
  QStringList texts;
  for (const QAbstractButton* b : dialog->findChildren<QAbstractButton*>())
    if (b->isVisible() && !b->text().isEmpty()) texts << QString(b->text()).remove('&');
  return texts;
}

QString Without(QString text, QChar mark) {
  return text.remove(mark);
}

}  // namespace

class RussianDialogsTest : public ScreenTest {
  Q_OBJECT

 private slots:
  // Runs before the translation is installed: Qt's texts stay English, the reason is one line.
  void missingTranslationLeavesEnglishAndSaysSoOnce() {
    QTemporaryDir empty;
    const QString problem = InstallQtTranslation(empty.path());
    QVERIFY(!problem.isEmpty());
    QVERIFY2(!problem.contains('\n'), qPrintable(problem));
    QVERIFY2(problem.contains("qtbase_ru.qm") && problem.contains(empty.path()),
             qPrintable(problem));
    QMessageBox box(QMessageBox::Question, "t", "q", QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(Without(box.button(QMessageBox::Yes)->text(), '&'), QStringLiteral("Yes"));
  }

  void qtsOwnTextsAreRussian() {
    const QString problem = InstallQtTranslation();
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    struct {
      QMessageBox::StandardButton button;
      QString text;
    } const rows[] = {{QMessageBox::Yes, QStringLiteral("Да")},
                      {QMessageBox::No, QStringLiteral("Нет")},
                      {QMessageBox::Ok, QStringLiteral("ОК")},  // Cyrillic letters
                      {QMessageBox::Cancel, QStringLiteral("Отмена")},
                      {QMessageBox::Save, QStringLiteral("Сохранить")}};
    QMessageBox box;
    for (const auto& row : rows) {
      box.setStandardButtons(row.button);
      QCOMPARE(Without(box.button(row.button)->text(), '&'), row.text);
    }
    // The "Тип" column of the save dialog.
    QCOMPARE(QFileIconProvider().type(QFileInfo(QDir::tempPath())), QStringLiteral("Папка"));
  }

  // The save dialog of the workbench and the question before replacing a file.
  void theWorkbenchSavesInRussian() {
    QTemporaryDir dir;
    QFile existing(dir.filePath("prot.tes"));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.close();
    const AssetLocator assets = SourceAssets();
    TF_pole bench(assets);
    bench.Enter("11101", "no");
    QStringList dialogButtons, questionButtons;
    QString nameLabel, typeLabel;
    WhenModal<QFileDialog>([&](QFileDialog* d) {
      dialogButtons = ButtonTexts(d->findChild<QDialogButtonBox*>());
      nameLabel = d->findChild<QLabel*>("fileNameLabel")->text();
      typeLabel = d->findChild<QLabel*>("fileTypeLabel")->text();
      WhenModal<QMessageBox>([&](QMessageBox* q) {
        questionButtons = ButtonTexts(q);
        q->button(QMessageBox::No)->click();
      });
      d->findChild<QLineEdit*>("fileNameEdit")->setText(dir.filePath("prot"));
      static_cast<QDialog*>(d)->accept();
    });
    Click(&bench, "I_zp_2");
    dialogButtons.sort();
    QCOMPARE(dialogButtons, QStringList({"Отмена", "Сохранить"}));
    QCOMPARE(Without(nameLabel, '&'), QStringLiteral("Имя файла:"));
    QCOMPARE(Without(typeLabel, '&'), QStringLiteral("Типы файлов:"));
    questionButtons.sort();
    QCOMPARE(questionButtons, QStringList({"Да", "Нет"}));
  }

  // Sizes and dates in the save dialog's list: Russian, though the test runs with LANG=C.
  void theSaveDialogsSizesAndDatesAreRussian_data() {
    QTest::addColumn<int>("bytes");
    QTest::addColumn<QString>("size");
    QTest::newRow("47") << 47 << QStringLiteral("47 байт");
    QTest::newRow("2") << 2 << QStringLiteral("2 байта");
    QTest::newRow("21") << 21 << QStringLiteral("21 байт");
    QTest::newRow("3000") << 3000 << QStringLiteral("2,9 КБ");
  }
  void theSaveDialogsSizesAndDatesAreRussian() {
    QFETCH(int, bytes);
    QFETCH(QString, size);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("протокол.tes"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(bytes, 'x'));
    f.close();
    QFileDialog dialog(nullptr, QStringLiteral("Запись протокола"), dir.path());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    SpeakRussian(dialog);
    auto* proxy = dialog.proxyModel();
    QVERIFY(proxy);
    auto* files = qobject_cast<QFileSystemModel*>(proxy->sourceModel());
    QVERIFY(files);
    const QModelIndex name = files->index(path);
    QVERIFY(name.isValid());
    QTRY_COMPARE(proxy->mapFromSource(name.siblingAtColumn(1)).data().toString(), size);
    const QString date = proxy->mapFromSource(name.siblingAtColumn(3)).data().toString();
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d$"))
                 .match(date)
                 .hasMatch(),
             qPrintable(date));
  }

  // The font dialog shows its sample in Cyrillic.
  void theFontDialogsSampleIsCyrillic() {
    QFontDialog dialog;
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    SpeakRussian(dialog);
    auto* sample = dialog.findChild<QLineEdit*>(QStringLiteral("qt_fontDialog_sampleEdit"));
    QVERIFY(sample);
    QVERIFY2(sample->text().contains(QStringLiteral("Аа")), qPrintable(sample->text()));
  }
};

QTEST_MAIN(RussianDialogsTest)
#include "russian_dialogs_test.moc"
