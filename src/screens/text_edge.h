#pragma once

#include <QString>
#include <QValidator>
#include <string>

namespace vornax {

// Windows-1251 bytes and the toolkit's text.
QString FromCp1251(const std::string& bytes);
std::string ToCp1251(const QString& text);  // only for text the validator below accepted

// Accepts only text that Windows-1251 can encode, so what the student sees is what the box
// receives.
class Cp1251Validator : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int& pos) const override;
};

}  // namespace vornax
