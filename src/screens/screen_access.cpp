#include "screens/screen_access.h"

#include <QApplication>
#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QShortcut>
#include <QTableWidget>

#include "screens/accessibility.h"
#include "screens/controls.h"
#include "screens/s2_splash.h"
#include "screens/s3_selection.h"
#include "screens/s4_workbench.h"
#include "screens/s6_help.h"

namespace vornax {

namespace {

struct ImageName {
  const char* control;
  const char* name;
  ImageRole role;
  bool on = false;  // checked mark, active tab
};

// The workbench's images; pairs at one place share a name and differ in their state.
// clang-format off
const ImageName kBenchImages[] = {
    {"I_pole",               "Рабочее поле",                        ImageRole::Picture},
    {"I_testir",             "Тестирование",                        ImageRole::Tab, true},
    {"I_testir_neakt",       "Тестирование",                        ImageRole::Tab},
    {"I_prover",             "Проверка гипотезы",                   ImageRole::Tab, true},
    {"I_prover_neakt",       "Проверка гипотезы",                   ImageRole::Tab},
    {"I_jachik",             "Ящик",                                ImageRole::Button},
    {"I_jachik_vkl",         "Ящик обрабатывает данные",            ImageRole::Picture},
    {"I_metla",              "Метла",                               ImageRole::Button},
    {"I_metla_vkl",          "Метла очищает входы и выходы",        ImageRole::Picture},
    {"I_vunoska_jachik",     "Введите данные и нажмите ящик",       ImageRole::Picture},
    {"I_vunoska_jachik_vkl", "Ящик обрабатывает данные",            ImageRole::Picture},
    {"I_vunoska_metla",      "Нажмите метлу, чтобы очистить",       ImageRole::Picture},
    {"I_vunoska_metla_vkl",  "Метла очищает входы и выходы",        ImageRole::Picture},
    {"I_lab2_protes",        "Показать протокол тестирования",      ImageRole::Button},
    {"I_lab1_protes",        "Скрыть протокол тестирования",        ImageRole::Button},
    {"I_lab2_propro",        "Показать протокол проверки гипотезы", ImageRole::Button},
    {"I_lab1_propro",        "Скрыть протокол проверки гипотезы",   ImageRole::Button},
    {"I_pg_nmg_1",           "Не могу",                             ImageRole::CheckBox},
    {"I_pg_nmg_2",           "Не могу",                             ImageRole::CheckBox, true},
    {"I_pg_np1_1",           "Вход 1: не понимаю",                  ImageRole::CheckBox},
    {"I_pg_np1_2",           "Вход 1: не понимаю",                  ImageRole::CheckBox, true},
    {"I_pg_np2_1",           "Вход 2: не понимаю",                  ImageRole::CheckBox},
    {"I_pg_np2_2",           "Вход 2: не понимаю",                  ImageRole::CheckBox, true},
    {"I_pg_np3_1",           "Вход 3: не понимаю",                  ImageRole::CheckBox},
    {"I_pg_np3_2",           "Вход 3: не понимаю",                  ImageRole::CheckBox, true},
    {"I_zp_2",               "Записать протокол",                   ImageRole::Button},
    {"I_zp_1",               "Идёт запись протокола",               ImageRole::Picture},
    {"I_pp_2",               "Печать протокола",                    ImageRole::Button},
    {"I_pp_1",               "Открыто окно печати",                 ImageRole::Picture},
    {"I_nb_1",               "Новый ящик",                          ImageRole::Button},
    {"I_exit2",              "Выход",                               ImageRole::Button},
    {"I_exit1",              "Выход",                               ImageRole::Picture},
};
// clang-format on

// Fields and grids by the words beside them; a field's label is its buddy.
const struct {
  const char* control;
  const char* label;  // nullptr: no label on the screen
  const char* name;
} kBenchFields[] = {
    {"E_int1", "L_int1", "Вход 1"},
    {"E_int2", "L_int2", "Вход 2"},
    {"E_int3", "L_int3", "Вход 3"},
    {"E_out1", "L_out1", "Выход 1"},
    {"E_out2", "L_out2", "Выход 2"},
    {"SG_testir", nullptr, "Протокол тестирования"},
    {"SG_prover", nullptr, "Протокол проверки гипотезы"},
};

// Reading order: the mode, the inputs, the box, the outputs and the marks, the protocols, the
// bottom row. Images sharing a place follow each other; only the shown one takes the focus.
const char* const kBenchTabOrder[] = {
    "I_testir",      "I_testir_neakt", "I_prover",      "I_prover_neakt", "E_int1",
    "E_int2",        "E_int3",         "I_jachik",      "I_metla",        "E_out1",
    "E_out2",        "I_pg_nmg_1",     "I_pg_nmg_2",    "I_pg_np1_1",     "I_pg_np1_2",
    "I_pg_np2_1",    "I_pg_np2_2",     "I_pg_np3_1",    "I_pg_np3_2",     "I_lab2_protes",
    "I_lab1_protes", "SG_testir",      "I_lab2_propro", "I_lab1_propro",  "SG_prover",
    "I_zp_2",        "I_pp_2",         "I_nb_1",        "I_exit2",
};

// The workbench's shortcuts: each presses the first shown image of its list.
const struct {
  QKeyCombination key;
  const char* images[2];
} kBenchKeys[] = {
    {Qt::CTRL | Qt::Key_S, {"I_zp_2"}},
    {Qt::CTRL | Qt::Key_P, {"I_pp_2"}},
    {Qt::CTRL | Qt::Key_N, {"I_nb_1"}},
    {Qt::CTRL | Qt::Key_1, {"I_testir_neakt"}},  // to testing, from hypothesis checking
    {Qt::CTRL | Qt::Key_2, {"I_prover_neakt"}},  // to hypothesis checking, from testing
    {Qt::ALT | Qt::Key_1, {"I_pg_np1_1", "I_pg_np1_2"}},
    {Qt::ALT | Qt::Key_2, {"I_pg_np2_1", "I_pg_np2_2"}},
    {Qt::ALT | Qt::Key_3, {"I_pg_np3_1", "I_pg_np3_2"}},
    {Qt::ALT | Qt::Key_0, {"I_pg_nmg_1", "I_pg_nmg_2"}},
};

// What the marker labels say when they appear.
const struct {
  const char* control;
  const char* notice;
} kMarkers[] = {
    {"L_int1_ne", "Вход 1: не понимаю"}, {"L_int2_ne", "Вход 2: не понимаю"},
    {"L_int3_ne", "Вход 3: не понимаю"}, {"L_nmog_out1", "Выход 1: не могу"},
    {"L_nmog_out2", "Выход 2: не могу"}, {"L_out1_da", "Выход 1: верно"},
    {"L_out1_ne", "Выход 1: неверно"},   {"L_out2_da", "Выход 2: верно"},
    {"L_out2_ne", "Выход 2: неверно"},
};

// The selection screen's glyph buttons with the caption painted to their right (left edge of
// the caption and its bold Arial size, as the background picture draws it).
const struct {
  const char* control;
  const char* name;
  const char* caption;
  int captionLeft;
  int px;
} kSelectionGlyphs[] = {
    {"SB_int1", "1 вход", "1", 82, 18},
    {"SB_int2", "2 входа", "2", 207, 18},
    {"SB_int3", "3 входа", "3", 324, 18},
    {"SB_int4", "Случайное число входов", "случайно", 138, 16},
    {"SB_out1", "1 выход", "1", 168, 18},
    {"SB_out2", "2 выхода", "2", 294, 18},
    {"SB_out3", "Случайное число выходов", "случайно", 242, 16},
    {"SB_ur1", "Низкий уровень", "низкий", 85, 16},
    {"SB_ur2", "Средний уровень", "средний", 234, 16},
    {"SB_ur3", "Высокий уровень", "высокий", 388, 16},
    {"SB_ytv", "Работать с ящиком", "Работать с ящиком", 82, 17},
    {"SB_zvuk", "Без звука", "Без звука", 450, 17},
    {"SB_exit", "Выход", "Выход", 634, 17},
};

template <class T = QWidget>
T* Find(const QWidget* screen, const char* name) {
  return screen->findChild<T*>(QString::fromLatin1(name));
}

// Every control of `screen` with a help text gets it as its description.
void Describe(QWidget* screen, const ContextHelp* help) {
  if (!help) return;
  for (QWidget* w : screen->findChildren<QWidget*>()) {
    const QString text = help->TextOf(w);
    if (!text.isEmpty() && w->accessibleDescription() != text) w->setAccessibleDescription(text);
  }
}

void ChainTabs(QWidget* screen, const char* const* names, int count) {
  QWidget* previous = nullptr;
  for (int i = 0; i < count; ++i) {
    QWidget* w = Find(screen, names[i]);
    if (!w) continue;
    if (previous) QWidget::setTabOrder(previous, w);
    previous = w;
  }
}

// Tab enters a group of radio buttons at its checked button, as other toolkits do and a screen
// reader expects ("Случайное число входов, отмечен"). Qt's own rule gives the Tab stop to the
// button focused last, the group's first one until then; the arrows move and check within it.
void EnterAtChecked(QButtonGroup* group) {
  QAbstractButton* checked = group->checkedButton();
  if (!checked ||
      (QApplication::focusWidget() && group->buttons().contains(QApplication::focusWidget())))
    return;  // no stop to move to, or the student is inside the group: Qt keeps it there
  for (QAbstractButton* b : group->buttons())
    b->setFocusPolicy(b == checked ? Qt::TabFocus : Qt::NoFocus);
}

// Qt tells assistive technology that a grid cell is showing whenever it lies within its grid's
// rectangle, even while the grid itself is hidden. Hidden columns keep their widths, draw nothing
// and make the cells of a hidden grid invisible to a screen reader too.
void HideCellsOfHiddenGrid(QTableWidget* grid, const QWidget* window) {
  const bool hidden = !grid->isVisibleTo(window);
  for (int c = 0; c < grid->columnCount(); ++c)
    if (grid->isColumnHidden(c) != hidden) grid->setColumnHidden(c, hidden);
}

}  // namespace

void MakeSplashAccessible(TF_zast& splash, const ContextHelp* help) {
  splash.setAccessibleName(QStringLiteral("Ворнакс — заставка"));
  if (QWidget* picture = Find(&splash, "I_zast")) {
    SetImageAccessibility(picture, ImageRole::Picture, QStringLiteral("Заставка"));
    if (help) splash.setAccessibleDescription(help->TextOf(picture));
  }
  Describe(&splash, help);
}

void MakeSelectionAccessible(TF_otkr& selection, const ContextHelp* help) {
  selection.setAccessibleName(QStringLiteral("Ворнакс — выбор ящика"));
  if (QWidget* picture = Find(&selection, "I_otkr"))
    SetImageAccessibility(picture, ImageRole::Picture, QStringLiteral("Выбор ящика"));
  QList<const char*> order;
  for (const auto& g : kSelectionGlyphs) {
    auto* button = Find<GlyphButton>(&selection, g.control);
    if (!button) continue;
    button->setAccessibleName(QString::fromUtf8(g.name));
    const QFontMetrics fm(ArialPx(g.px, true));
    button->ExtendOverCaption(g.captionLeft - button->x() +
                              fm.horizontalAdvance(QString::fromUtf8(g.caption)) + 3);
    order << g.control;
    if (QLatin1String(g.control) == QLatin1String("SB_ur3")) order << "LV_kod";
  }
  for (QButtonGroup* group : selection.findChildren<QButtonGroup*>()) {
    if (!group->exclusive()) continue;
    EnterAtChecked(group);
    QObject::connect(group, &QButtonGroup::buttonToggled, group,
                     [group] { EnterAtChecked(group); });
  }
  if (auto* list = Find<QListWidget>(&selection, "LV_kod")) {
    list->setAccessibleName(QStringLiteral("Ящики группы"));
    // Enter or a double click on a code works with that box, as "Работать с ящиком" does.
    QObject::connect(list, &QListWidget::itemActivated, &selection, [&selection] {
      if (auto* go = Find<QAbstractButton>(&selection, "SB_ytv")) go->click();
    });
  }
  ChainTabs(&selection, order.data(), int(order.size()));
  Describe(&selection, help);
}

WorkbenchAccess::WorkbenchAccess(TF_pole& bench, const ContextHelp* help)
    : QObject(&bench), bench_(bench), help_(help) {
  setObjectName(QStringLiteral("WorkbenchAccess"));
  bench.setAccessibleName(QStringLiteral("Ворнакс — рабочее поле"));
  for (const ImageName& i : kBenchImages)
    if (QWidget* w = Find(&bench, i.control))
      SetImageAccessibility(w, i.role, QString::fromUtf8(i.name), i.on);
  for (const auto& f : kBenchFields) {
    QWidget* w = Find(&bench, f.control);
    if (!w) continue;
    w->setAccessibleName(QString::fromUtf8(f.name));
    if (auto* edit = qobject_cast<QLineEdit*>(w)) edit->setFocusPolicy(Qt::StrongFocus);
    if (auto* grid = qobject_cast<QTableWidget*>(w)) grid->setTabKeyNavigation(false);
    if (auto* label = f.label ? Find<QLabel>(&bench, f.label) : nullptr) label->setBuddy(w);
  }
  ChainTabs(&bench, kBenchTabOrder, int(std::size(kBenchTabOrder)));
  for (const auto& k : kBenchKeys) {
    auto* shortcut = new QShortcut(QKeySequence(k.key), &bench);
    connect(shortcut, &QShortcut::activated, this, [this, entry = &k] {
      for (const char* name : entry->images)
        if (auto* image = name ? Find<ImageControl>(&bench_, name) : nullptr;
            image && image->isVisible()) {
          emit image->clicked();
          return;
        }
    });
  }
  connect(&bench, &TF_pole::rendered, this, &WorkbenchAccess::Rendered);
  connect(qApp, &QApplication::focusChanged, this, &WorkbenchAccess::FocusChanged);
  Rendered();
}

void WorkbenchAccess::FocusChanged(QWidget* old, QWidget* now) {
  if (old && !old->isVisible() && qobject_cast<ImageControl*>(old) && bench_.isAncestorOf(old))
    focusLostByHiding_ = old;  // a pressed image gave way to its other image
  else if (now)
    focusLostByHiding_ = nullptr;
}

QStringList WorkbenchAccess::Notices() {
  QStringList notices;
  const bool checking = bench_.State().GetMode() == Mode::Checking;
  const bool processed = Find(&bench_, "I_metla") && Find(&bench_, "I_metla")->isVisibleTo(&bench_);
  const bool ready = Find(&bench_, "I_jachik") && Find(&bench_, "I_jachik")->isVisibleTo(&bench_);
  // The box answered in testing mode: what stands on the outputs.
  if (processed && !wasProcessed_ && !checking)
    for (const char* out : {"E_out1", "E_out2"}) {
      auto* e = Find<QLineEdit>(&bench_, out);
      if (e && e->isVisibleTo(&bench_) && !e->text().isEmpty())
        notices << QStringLiteral("%1: %2").arg(e->accessibleName(), e->text());
    }
  wasProcessed_ = processed;
  // Refusals and verdicts, as they appear.
  QStringList shown;
  for (const auto& m : kMarkers) {
    QWidget* label = Find(&bench_, m.control);
    if (!label || !label->isVisibleTo(&bench_)) continue;
    shown << m.control;
    if (!shownMarkers_.contains(m.control)) notices << QString::fromUtf8(m.notice);
  }
  shownMarkers_ = shown;
  // A new hypothesis task on the inputs.
  QStringList task;
  if (checking && ready)
    for (const char* in : {"E_int1", "E_int2", "E_int3"}) {
      auto* e = Find<QLineEdit>(&bench_, in);
      if (e && e->isVisibleTo(&bench_))
        task << QStringLiteral("%1: %2").arg(e->accessibleName(), e->text());
    }
  if (!task.isEmpty() && task != task_)
    notices << QStringLiteral("Новое задание. %1").arg(task.join(QStringLiteral("; ")));
  if (checking)
    task_ = task.isEmpty() ? task_ : task;
  else
    task_.clear();
  return notices;
}

void WorkbenchAccess::Rendered() {
  Describe(&bench_, help_);
  for (QTableWidget* grid : bench_.findChildren<QTableWidget*>())
    HideCellsOfHiddenGrid(grid, &bench_);
  const QStringList notices = Notices();
  if (!notices.isEmpty() && bench_.isVisible())
    Announce(&bench_, notices.join(QStringLiteral(". ")));
  if (focusLostByHiding_) {
    KeepFocusInPlace(&bench_, focusLostByHiding_);
    if (QApplication::focusWidget() != focusLostByHiding_ && focusLostByHiding_ &&
        QApplication::focusWidget() &&
        QApplication::focusWidget()->geometry() == focusLostByHiding_->geometry())
      focusLostByHiding_ = nullptr;
  }
}

}  // namespace vornax
