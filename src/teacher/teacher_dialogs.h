// The teacher's window's own dialogs: one student's protocols of one box with the box's key,
// and the lesson's boxes of a class.
#pragma once

#include <QDialog>
#include <QMap>
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

namespace vornax {

class TeacherWorker;

// The protocols of one cell (`files`, sessions in order), each row as the student saw it and
// marked when the box contradicts it, and the key of box `code`. Both are read and checked on
// `worker`; the window shows "Протоколы читаются…" until then. Deletes itself when closed.
QDialog* MakeProtocolsWindow(QWidget* parent, TeacherWorker& worker, const QString& student,
                             const std::string& code, const std::vector<std::string>& files);

// Asks for a class (one of `classes` or a new name) and its lesson's box codes (`lessons`: the
// current ones by class). False when cancelled.
bool AskLesson(QWidget* parent, const QStringList& classes,
               const QMap<QString, QStringList>& lessons, QString& klass, QStringList& codes);

}  // namespace vornax
