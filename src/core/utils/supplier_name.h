#pragma once

#include <QString>

namespace tillora {

// A typed supplier name tidied: trimmed, every run of white space (tabs, line breaks,
// non-breaking spaces) made one blank.
QString cleanSupplierName(const QString &name);
// Two names denote the same supplier when their keys are equal.
QString supplierKey(const QString &name);

} // namespace tillora
