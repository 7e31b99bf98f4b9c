/*
 * Filters Qt's own messages. While `g_starting` is set, a fatal platform-plugin message prints one
 * line and exits with status 1, and `qt.qpa` messages are held under `g_mutex`. `StartupDone` then
 * replays the held messages through the previous handler. After that, each message passes through
 * `MessageFolding`, which passes it, replaces it with one line, or drops it.
 * `InstallQtMessageFilter` must come first: both `Filter` and `PassOn` call the saved handler.
 */
#include "program/qt_messages.h"

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "session/graphical_session.h"
#include "session/message_folding.h"

namespace vornax {

namespace {

// Owns a copy of the category, so the message can be replayed after the call that logged it.
struct Held {
  QtMsgType type;
  QByteArray category;
  QString text;
};

QtMessageHandler g_previous = nullptr;
QMutex g_mutex;
MessageFolding g_folding;
bool g_starting = true;
QList<Held> g_held;

void PassOn(QtMsgType type, const char* category, const QString& text) {
  const QMessageLogContext context(nullptr, 0, nullptr, category);
  g_previous(type, context, text);
}

void Filter(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  // Messages without a category are folded and held under "default".
  const char* category = context.category ? context.category : "default";
  QMutexLocker lock(&g_mutex);
  if (g_starting && type == QtFatalMsg && text.contains(QLatin1String("platform plugin"))) {
    // No platform plugin could start: a display was announced but cannot be reached.
    std::fprintf(stderr, "%s\n", NoSessionMessage().c_str());
    std::fflush(stderr);
    // `_Exit` ends the process at once, without destructors or atexit handlers.
    std::_Exit(1);
  }
  // Comparing six characters matches every category beginning with "qt.qpa", such as "qt.qpa.xcb".
  if (g_starting && std::strncmp(category, "qt.qpa", 6) == 0) {
    g_held.append({type, category, text});
    return;
  }
  switch (g_folding.Take(category, text.toStdString())) {
    case MessageFolding::Verdict::Pass:
      g_previous(type, context, text);
      break;
    case MessageFolding::Verdict::Replace:
      std::fprintf(stderr, "%s\n", MessageFolding::ReplacementLine().c_str());
      std::fflush(stderr);
      break;
    case MessageFolding::Verdict::Drop:
      break;
  }
}

}  // namespace

void InstallQtMessageFilter() {
  g_previous = qInstallMessageHandler(Filter);
}

void StartupDone() {
  QList<Held> held;
  {
    QMutexLocker lock(&g_mutex);
    g_starting = false;
    // Taken under the lock but replayed outside it, so a handler that logs again does not wait on
    // `g_mutex`.
    held.swap(g_held);
  }
  // Replayed messages skip folding and keep only their category, without file or line.
  for (const Held& h : held) PassOn(h.type, h.category.constData(), h.text);
}

}  // namespace vornax
