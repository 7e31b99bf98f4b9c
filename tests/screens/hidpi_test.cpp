// Dense screens: every picture and glyph strip has a twin with twice the pixels, the screens
// pick the twins at a device pixel ratio above 1, and no caption is cut off. Runs at the scale
// QT_SCALE_FACTOR gives (2 when it is not set).
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImageReader>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>

#include "screen_util.h"
#include "screens/controls.h"
#include "screens/pictures.h"

using namespace vornax;
using namespace vornax::test;

namespace {

// Captions that do not fit their control, as "name: text (needs w × h, has w × h)".
QStringList Clipped(const QWidget* window) {
  QStringList clipped;
  auto check = [&](const QWidget* w, const QString& text, QSize room) {
    const QFontMetrics fm(w->font());
    const QSize need(fm.horizontalAdvance(text), fm.height());
    if (need.width() > room.width() || need.height() > room.height())
      clipped << QStringLiteral("%1: %2 (needs %3 × %4, has %5 × %6)")
                     .arg(w->objectName(), text)
                     .arg(need.width())
                     .arg(need.height())
                     .arg(room.width())
                     .arg(room.height());
  };
  for (const QLabel* l : window->findChildren<QLabel*>())
    if (!l->text().isEmpty() && !l->wordWrap()) check(l, l->text(), l->contentsRect().size());
  for (const QPushButton* b : window->findChildren<QPushButton*>()) {
    QStyleOptionButton opt;
    opt.initFrom(b);
    check(b, QString(b->text()).remove('&'),
          b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b).size());
  }
  for (const QComboBox* c : window->findChildren<QComboBox*>()) {
    QStyleOptionComboBox opt;
    opt.initFrom(c);
    const QSize room =
        c->style()
            ->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c)
            .size();
    for (int i = 0; i < c->count(); ++i) check(c, c->itemText(i), room);
  }
  return clipped;
}

}  // namespace

class HiDpiTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY2(qApp->devicePixelRatio() > 1, "run at QT_SCALE_FACTOR above 1");
  }

  // The committed assets: a twin for every picture and glyph strip, exactly twice its size.
  void everyPictureHasItsTwin() {
    const QDir assets(QStringLiteral(VORNAX_TEST_ASSETS));
    const QStringList pictures =
        assets.entryList({QStringLiteral("*.jpg"), QStringLiteral("*.bmp")}, QDir::Files);
    int twins = 0;
    for (const QString& file : pictures) {
      if (file.contains(QLatin1String("@2x"))) continue;
      QString twin = file;
      twin.insert(twin.lastIndexOf('.'), QLatin1String("@2x"));
      QVERIFY2(pictures.contains(twin), qPrintable(twin));
      QCOMPARE(QImageReader(assets.filePath(twin)).size(),
               QImageReader(assets.filePath(file)).size() * 2);
      ++twins;
    }
    QVERIFY(twins >= 40);
  }

  // The broom's bristles (straw yellow) stay off the panel's edges in both brooms and both
  // sizes; the panel's own frame and the caption below are left out of the look.
  void theBroomFitsItsPanel() {
    const QDir assets(QStringLiteral(VORNAX_TEST_ASSETS));
    for (const char* file :
         {"b3_kn_03.jpg", "b3_kn_04.jpg", "b3_kn_03@2x.jpg", "b3_kn_04@2x.jpg"}) {
      const QImage img(assets.filePath(QString::fromLatin1(file)));
      QVERIFY2(!img.isNull(), file);
      const int k = img.width() / 80;
      for (int y = 10 * k; y < 120 * k; ++y)
        for (int x : {4 * k, 5 * k, 74 * k, 75 * k}) {
          const QColor c = img.pixelColor(x, y);
          QVERIFY2(!(c.red() > 170 && c.green() > 130 && c.blue() < 130),
                   qPrintable(QStringLiteral("%1: straw at %2, %3").arg(file).arg(x).arg(y)));
        }
    }
  }

  // Every image control of every screen shows the sharp twin at its own size on the screen.
  void screensShowTheTwins() {
    const AssetLocator assets = SourceAssets();
    Program p(assets);
    for (const QWidget* screen :
         {static_cast<QWidget*>(&p.F_zast), static_cast<QWidget*>(&p.F_otkr),
          static_cast<QWidget*>(&p.F_pole)}) {
      const QList<ImageControl*> images = screen->findChildren<ImageControl*>();
      QVERIFY(!images.isEmpty());
      for (const ImageControl* image : images) {
        const QPixmap pm = image->pixmap();
        QVERIFY2(!pm.isNull(), qPrintable(image->objectName()));
        QCOMPARE(pm.devicePixelRatio(), 2.0);
        QCOMPARE(pm.deviceIndependentSize().toSize(), image->size());
      }
    }
    Pictures pictures(assets);
    const QPixmap strip = pictures.Load(QStringLiteral("kn_int.bmp"));
    QCOMPARE(strip.devicePixelRatio(), 2.0);
    QCOMPARE(strip.size(), QSize(200, 50));
    QVERIFY(pictures.Missing().isEmpty());
  }

  // A missing twin falls back to the picture itself; only a missing picture is reported.
  void aMissingTwinFallsBackQuietly() {
    QTemporaryDir dir;
    CopyAssets(dir.path(), {QStringLiteral("b3_kn_01@2x.jpg"), QStringLiteral("b3_kn_02.jpg"),
                            QStringLiteral("b3_kn_02@2x.jpg")});
    const AssetLocator assets({dir.path()});
    Pictures pictures(assets);
    const QPixmap box = pictures.Load(QStringLiteral("b3_kn_01.jpg"));
    QCOMPARE(box.devicePixelRatio(), 1.0);
    QCOMPARE(box.size(), QSize(80, 160));
    QVERIFY(pictures.Load(QStringLiteral("b3_kn_02.jpg")).isNull());
    QCOMPARE(pictures.Missing(), QStringList{QStringLiteral("b3_kn_02.jpg")});
  }

  void noCaptionIsCutOff() {
    const AssetLocator assets = SourceAssets();
    Program p(assets);
    p.F_pole.Enter(QStringLiteral("32101"), QStringLiteral("no"));
    QStringList clipped;
    for (const QWidget* w :
         {static_cast<QWidget*>(&p.F_otkr), static_cast<QWidget*>(&p.F_pole),
          static_cast<QWidget*>(&p.F_podg_pech), static_cast<QWidget*>(&p.F_help)})
      clipped << Clipped(w);
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join('\n')));
  }
};

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) qputenv("QT_SCALE_FACTOR", "2");
  QApplication app(argc, argv);
  HiDpiTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "hidpi_test.moc"
