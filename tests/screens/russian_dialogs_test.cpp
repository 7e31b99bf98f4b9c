// Qt's own texts in Russian: the save dialog and the question before replacing a file, as the
// student meets them on the workbench; and the program going on in English, with one line on
// standard error, when the translation is missing.
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QPushButton>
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

class RussianDialogsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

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
                      {QMessageBox::Ok, QStringLiteral("OK")},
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
};

QTEST_MAIN(RussianDialogsTest)
#include "russian_dialogs_test.moc"
