/*
 * Turns category colour keys, category names and payment codes into what views show, each with a
 * fallback so that an unknown value still gives a usable result. The free functions hold the rules
 * and take a missing value as nullopt; CategoryStyles wraps them for QML, where an empty string
 * plays that part.
 */
#include "category_styles.h"

#include "core/utils/i18n_params.h"
#include "core/utils/tenders.h"

#include <QCoreApplication>

#include <array>

namespace tillora {

namespace {

struct Row {
    const char *key;
    // Same order as the members of CategoryColorStyle: toStyle() fills them by position, so a
    // reordered row would swap shades without a compile error.
    std::array<QRgb, 6> colours;
};

// base, lightest, light, darkest, dark, border
constexpr std::array<Row, 12> kRows{{
    {"slate", {0x64748B, 0xF8FAFC, 0xF1F5F9, 0x334155, 0x475569, 0xE2E8F0}},
    {"amber", {0xF59E0B, 0xFFFBEB, 0xFEF3C7, 0x92400E, 0xD97706, 0xFDE68A}},
    {"sky", {0x0EA5E9, 0xF0F9FF, 0xE0F2FE, 0x075985, 0x0284C7, 0xBAE6FD}},
    {"violet", {0x8B5CF6, 0xF5F3FF, 0xEDE9FE, 0x5B21B6, 0x7C3AED, 0xDDD6FE}},
    {"emerald", {0x10B981, 0xECFDF5, 0xD1FAE5, 0x065F46, 0x059669, 0xA7F3D0}},
    {"orange", {0xF97316, 0xFFF7ED, 0xFFEDD5, 0x9A3412, 0xEA580C, 0xFED7AA}},
    {"rose", {0xF43F5E, 0xFFF1F2, 0xFFE4E6, 0x9F1239, 0xE11D48, 0xFECDD3}},
    {"indigo", {0x6366F1, 0xEEF2FF, 0xE0E7FF, 0x3730A3, 0x4F46E5, 0xC7D2FE}},
    {"lime", {0x84CC16, 0xF7FEE7, 0xECFCCB, 0x3F6212, 0x65A30D, 0xD9F99D}},
    {"fuchsia", {0xD946EF, 0xFDF4FF, 0xFAE8FF, 0x86198F, 0xC026D3, 0xF5D0FE}},
    {"teal", {0x14B8A6, 0xF0FDFA, 0xCCFBF1, 0x115E59, 0x0D9488, 0x99F6E4}},
    // The darker three follow the hue of the first three, as in the other rows.
    {"cyan", {0x06B6D4, 0xECFEFF, 0xCFFAFE, 0x155E75, 0x0891B2, 0xA5F3FC}},
}};

CategoryColorStyle toStyle(const Row &row)
{
    const auto &c = row.colours;
    return {QColor(c[0]), QColor(c[1]), QColor(c[2]), QColor(c[3]), QColor(c[4]), QColor(c[5])};
}

} // namespace

CategoryColorStyle categoryColorStyle(const std::optional<QString> &key)
{
    if (key) {
        for (const Row &row : kRows) {
            if (*key == QLatin1String(row.key))
                return toStyle(row);
        }
    }
    // The first row doubles as the fallback, so slate must stay at index 0.
    return toStyle(kRows[0]);
}

QString categoryDisplayName(const std::optional<QString> &name, const std::optional<QString> &slug)
{
    if (!name)
        return QStringLiteral("\u2014");
    if (!slug)
        return *name;
    return translationOf(QStringLiteral("category.") + *slug).value_or(*name);
}

QString expensePaymentLabel(const QString &method)
{
    // Tested first, so a split payment never goes through paymentLabelKey().
    if (method == QLatin1String("SPLIT"))
        return QCoreApplication::translate("tillora", "expenses.split");
    return translationOf(paymentLabelKey(method)).value_or(method);
}

CategoryColorStyle CategoryStyles::style(const QString &key) const { return categoryColorStyle(key); }

QString CategoryStyles::displayName(const QString &name, const QString &slug) const
{
    // Without this mapping an empty name would show as blank instead of the dash, and an empty
    // slug would look up the bare key "category.".
    return categoryDisplayName(name.isEmpty() ? std::nullopt : std::optional<QString>(name),
                               slug.isEmpty() ? std::nullopt : std::optional<QString>(slug));
}

} // namespace tillora
