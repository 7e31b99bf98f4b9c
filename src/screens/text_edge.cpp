/*
 * Converts between Windows-1251 bytes and the toolkit's text through UTF-8, and validates input so
 * only text that Windows-1251 can encode is accepted.
 */
#include "screens/text_edge.h"

#include "boxes/text1251.h"

namespace vornax {

QString FromCp1251(const std::string& bytes) {
  return QString::fromStdString(Cp1251ToUtf8(bytes));
}

std::string ToCp1251(const QString& text) {
  return Utf8ToCp1251(text.toStdString()).value_or(std::string());
}

QValidator::State Cp1251Validator::validate(QString& input, int&) const {
  return Utf8ToCp1251(input.toStdString()) ? Acceptable : Invalid;
}

}  // namespace vornax
