#pragma once

#include <QString>

#include <optional>

namespace tillora {

// The mod-10 check digit of a GTIN body (weights 3, 1, 3 ... from the right); -1 when the
// trimmed text is not one or more ASCII digits.
int gtinCheckDigit(const QString &body);
// An 8, 12, 13 or 14 digit code whose last digit is its check digit (blanks around ignored).
bool isValidGtin(const QString &code);
// Whether a scanned code may be linked to a product: an all-digit code must be a valid GTIN;
// any other code needs at least 6 characters (an internal code such as ABC123).
bool isLinkableBarcode(const QString &code);
// A product's 12-digit code prints as EAN-13, its check digit added, so a scan of its sticker
// reads 13 digits. For a 13-digit scan whose last digit is the check digit of the first 12,
// answers those 12 (the code a product may be stored under besides the scan itself); else
// nothing. Every look-up of a product by a scanned code tries the scan first, then this.
std::optional<QString> storedFormOfScan(const QString &scan);

} // namespace tillora
